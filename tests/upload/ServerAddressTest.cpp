// SPDX-FileCopyrightText: The Maintenance LogBook authors
// SPDX-License-Identifier: MIT

#include "upload/ServerAddress.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/TestMachine.h"
#include "upload/ContentStore.h"

namespace logbook::test {
namespace {

using testing::HasSubstr;

TEST(ServerAddress, AFileAddressIsAFolderOfTheMachine) {
  const TestMachine disk;
  EXPECT_EQ(FolderOfFileUrl(disk, "file:///srv/share%20one"), "/srv/share one");
  EXPECT_EQ(FolderOfFileUrl(disk, "file:///srv/100%25%C3%bc"), "/srv/100%ü");
  for (const char* name : {"%", "a%2", "%zz", "%-1", "%0x", "%ü"})
    EXPECT_EQ(FolderOfFileUrl(disk, std::string("file:///srv/") + name),
              std::string("/srv/") + name);
  EXPECT_EQ(FolderOfFileUrl(disk, "file:///C:/share"), disk.Native("C:\\share"));
  EXPECT_EQ(FolderOfFileUrl(disk, "file:C:\\share"), disk.Native("C:\\share"));
}

TEST(ServerAddress, AnAddressIsShownWithoutThePasswordThatItHolds) {
  const std::pair<const char*, const char*> cases[] = {
      {"https://server/dav@home/", "https://server/dav@home/"},
      {"https://me:secret@server/dav/", "https://server/dav/"},
      {"https://me:sec@ret@server", "https://server"},
      {"file:///C:/share", "file:///C:/share"},
      {"file:C:\\a@b", "file:C:\\a@b"},
      {"", ""}};
  for (const auto& [url, shown] : cases) EXPECT_EQ(AddressForTheEye(url), shown) << url;
}

TEST(ServerAddress, APasswordIsNotShownWhereverItStands) {
  const std::pair<const char*, const char*> cases[] = {
      {"http:/u:p@h/", "http:/h/"},
      {"http:u:p@h/", "http:h/"},
      {"HTTPS:///u:p@h/dav", "HTTPS:///h/dav"},
      {"http:\\\\u:p@h\\dav", "http:\\\\h\\dav"},
      {"//u:p@h/", "//h/"},
      {"u:p@h/dav", "h/dav"},
      {"ftp://u:p@h/", "ftp://h/"},
      {"http://u:p/q@h/", "http://h/"},
      {"http://u:p?q@h/", "http://h/"},
      {"http://u:p#q@h/", "http://h/"},
      {"http://u:p@q@h/", "http://h/"},
      {"https://h/dav/?token=secret", "https://h/dav/"},
      {"https://h/dav/#secret", "https://h/dav/"},
      {"https://h?token=secret@x", "https://h"},
      {"file://u:p@h/share", "file://h/share"},
      {"file:///srv/#1 @home?", "file:///srv/#1 @home?"},
      {"https://h:8443/dav@home/", "https://h:8443/dav@home/"},
      {"https://[::1]:8443/dav@home/", "https://[::1]:8443/dav@home/"},
      {"https:", "https:"},
      {":", ":"},
      {"@", ""}};
  for (const auto& [url, shown] : cases) EXPECT_EQ(AddressForTheEye(url), shown) << url;
}

// Why this address is refused.
std::string RefusalOf(const std::string& url) {
  const TestMachine disk;
  try {
    OpenContentStore(disk, {.url = url});
    return "(none)";
  } catch (const DeliveryError& error) {
    return error.what();
  }
}

TEST(ServerAddress, ThisMachineMayBeNamedInAFileAddressAndNoOther) {
  const TestMachine disk;
  EXPECT_EQ(FolderOfFileUrl(disk, "file://localhost/srv/share"), "/srv/share");
  EXPECT_EQ(FolderOfFileUrl(disk, "file://localhost/C:/share"), disk.Native("C:\\share"));
  EXPECT_EQ(FolderOfFileUrl(disk, "file://C:/share"), disk.Native("C:\\share"));
  EXPECT_EQ(FolderOfFileUrl(disk, "file:/srv/share"), "/srv/share");
  EXPECT_EQ(RefusalOf("file://localhost/srv"), "(none)");
  EXPECT_EQ(RefusalOf("file://server/share"),
            "The address file://server/share names another machine; mount its folder here and set "
            "Url to file:///folder.");
}

TEST(ServerAddress, AnAddressThatNoFolderHasIsRefusedInWords) {
  EXPECT_EQ(RefusalOf("ftp://u:p@server/"),
            "The address ftp://server/ is neither http:, https: nor file:.");
  for (const std::string url : {"server", "file", "http", "HTTPS"})
    EXPECT_EQ(RefusalOf(url), "The address " + url + " is neither http:, https: nor file:.");
  for (const char* url : {"https://server/dav/?token=secret", "https://server/dav/#secret"}) {
    EXPECT_THAT(RefusalOf(url), HasSubstr("https://server/dav/ goes on with a ? or #; set Url to"));
    EXPECT_THAT(RefusalOf(url), testing::Not(HasSubstr("secret")));
  }
}

}  // namespace
}  // namespace logbook::test
