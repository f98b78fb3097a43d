// SPDX-FileCopyrightText: The Maintenance LogBook authors
// SPDX-License-Identifier: MIT

// "logbookctl diagnose": a text that somebody else may read.

#include <gmock/gmock.h>

#include "LogbookctlRun.h"
#include "RandomLogs.h"

namespace logbook {
namespace {

namespace fs = std::filesystem;

using test::Outcome;
using test::Quoted;
using testing::AllOf;
using testing::HasSubstr;
using testing::Not;

void Write(const std::string& path, const std::string& text) {
  fs::create_directories(fs::path(path).parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

// A home with a hive, a column choice, logs, and settings of an upload with secrets in them.
class Diagnose : public testing::Test {
 protected:
  Diagnose() : home_(logs_.disk().home()), application_(scratch_.home() + "/programs") {
    logs_.Add(3);
    Write(home_ + "/machine.reg",
          "REGEDIT4\r\n\r\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Norvane Instruments\\Quorex Tessaline\\"
          "CurrentVersion]\r\n\"Path\"=\"C:\\\\QUOREX\\\\\"\r\n");
    Write(home_ + "/drives/c/QUOREX/qrxexe/logbook.ini", "[Header4]\r\nCat=Analog\r\nItem=48\r\n");
    Write(application_ + "/arecm.cfg",
          "[Content Server]\r\nUrl=http://meyer:geheim@localhost:9/dav/?token=xyzzy\r\n"
          "User=meyer\r\nPasswordFile=/etc/secret-place\r\nFolder=station7\r\n");
  }

  Outcome Run(const std::string& arguments) {
    return test::RunLogbookctl(home_, "diagnose --app " + Quoted(application_) + " " + arguments);
  }
  Outcome OnRoot(const std::string& arguments = "") {
    return Run("--log-root " + Quoted(logs_.NativeRoot()) + " " + arguments);
  }

  test::RandomLogs logs_{7};
  test::TestMachine scratch_;
  std::string home_, application_;
};

TEST_F(Diagnose, TellsVersionsSystemSettingsAndTheStateOfWorkstationAndUpload) {
  const Outcome told = OnRoot();
  EXPECT_EQ(told.status, 0) << told.err;
  EXPECT_THAT(
      told.out,
      AllOf(HasSubstr("Version: " LOGBOOK_VERSION "\n"), HasSubstr("Kernel: "),
            HasSubstr("Code page: 1252\n"), HasSubstr("Path: C:\\QUOREX\\\n"),
            HasSubstr("Header4: Analog 48\n"), HasSubstr("Content server: http://localhost:9/dav/"),
            HasSubstr("Folder: station7\n"), HasSubstr("Waiting: 0\n"), HasSubstr("Folders: 3\n")));
}

TEST_F(Diagnose, TellsWhichLanguageIsSetAndWhichIsSpokenThen) {
  EXPECT_THAT(OnRoot().out, HasSubstr("language.cfg: not set\n  Spoken: en\n"));
  Write(application_ + "/language.cfg", "[Language]\r\nUse=de\r\n");
  EXPECT_THAT(OnRoot().out, HasSubstr("language.cfg: de\n  Spoken: de\n"));
  // Its words are not those of the machine's code page.
  Write(application_ + "/language.cfg", "[Language]\r\nUse=ja\r\n");
  EXPECT_THAT(OnRoot().out, HasSubstr("language.cfg: ja\n  Spoken: en\n"));
}

TEST_F(Diagnose, HoldsNoPasswordAndNothingThatStandsInALog) {
  const std::string log = fs::directory_iterator(logs_.NativeRoot())->path().string();
  Write(log + "/comment.txt", "Torch broken by Schmidt\r\n");
  Write(log + "/errlog.txt", "Vacuum lost\r\n");
  const Outcome told = OnRoot();
  EXPECT_EQ(told.status, 0) << told.err;
  EXPECT_THAT(told.out, HasSubstr("User: set\n"));
  for (const char* secret :
       {"geheim", "meyer", "xyzzy", "secret-place", "Schmidt", "Torch", "Vacuum"}) {
    EXPECT_THAT(told.out, Not(HasSubstr(secret)));
  }
}

// Where nothing names a home it lies below the user's folder, which bears the user's name.
TEST_F(Diagnose, WritesATildeForTheUsersFolder) {
  const std::string user = scratch_.home() + "/users/meyer";
  const std::string home = user + "/.local/share/quorex-logbook";
  const std::string neighbour = user + "a/maintain";
  fs::create_directories(neighbour);
  fs::create_directories(fs::path(home).parent_path());
  fs::copy(home_, home, fs::copy_options::recursive);
  fs::create_directories(home + "/drives");
  fs::create_directory_symlink(user + "/papers", home + "/drives/p");
  const Outcome told = test::RunLogbookctl(
      "", "diagnose --app " + Quoted(user + "/programs") + " --log-root " + Quoted(neighbour),
      "HOME=" + Quoted(user + "/") + " XDG_DATA_HOME=");
  EXPECT_EQ(told.status, 0) << told.err;
  EXPECT_THAT(
      told.out,
      AllOf(HasSubstr("Folder: ~/.local/share/quorex-logbook\n"), HasSubstr("Folder: ~/programs\n"),
            HasSubstr("Drive p: a link to ~/papers\n"), HasSubstr("Logs in " + neighbour + "\n")));
  EXPECT_THAT(told.out, Not(HasSubstr("meyer/")));
  EXPECT_THAT(told.out, Not(HasSubstr("meyer\\")));
}

TEST_F(Diagnose, CountsWhatIsWrongWithTheLogs) {
  fs::remove(fs::directory_iterator(logs_.NativeRoot())->path() / "comment.txt");
  const std::string told = OnRoot().out;
  EXPECT_THAT(told, HasSubstr("Finding comment-missing: 1\n"));
}

TEST_F(Diagnose, WritesAFileAndNeverOneAmongTheLogs) {
  const std::string file = scratch_.home() + "/fault.txt";
  const Outcome told = OnRoot(Quoted(file));
  EXPECT_EQ(told.status, 0) << told.err;
  EXPECT_EQ(told.out, "");
  EXPECT_THAT(test::Read(file), HasSubstr("Logs in "));

  const auto before = test::Everything(logs_.NativeRoot());
  const Outcome refused = OnRoot(Quoted(logs_.NativeRoot() + "/fault.txt"));
  EXPECT_EQ(refused.status, 1);
  EXPECT_NE(refused.err, "");
  EXPECT_EQ(test::Everything(logs_.NativeRoot()), before);
}

TEST_F(Diagnose, WhatIsMissingIsAFactAndNoFailure) {
  const Outcome told = test::RunLogbookctl(scratch_.home() + "/nowhere",
                                           "diagnose --app " + Quoted(scratch_.home() + "/none"));
  EXPECT_EQ(told.status, 0) << told.err;
  EXPECT_THAT(told.out,
              AllOf(HasSubstr("/nowhere, which does not exist\n"),
                    HasSubstr("logbook: is not there\n"), HasSubstr("Trouble: no folder of logs")));
}

}  // namespace
}  // namespace logbook
