// The file manager: event texts, answers, files by recency, external
// directories, profile settings and showing a file in the editor.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>

#include "sfm_fixture.h"
#include "sfmmsgdb.h"
#include "ssm.h"

namespace {

// Drives one manager through its events, its file list, its copy constructor, the profile and the
// editor launch. An EventLog appended to the manager's event sees the codes and texts, and may
// supply the answer that Event then returns. Settings made through SFM::SetProfileFile belong to
// the class rather than to an object, so the tests that use them reset them before they end.
TEST_F(SfmTest, EventTextsAndAnswers)
{
    EventLog log;
    log.Append(manager->GetEvent());
    SFM_EventData data("one", "two");
    // The text is built from errno, so it is set right before each call whose text is compared; 0
    // selects the generic sentence with the number filled in.
    errno = 0;
    EXPECT_EQ(manager->Event(SFM::CopyFailed, data), SFM::Nothing);
    EXPECT_EQ(std::string(data.GetText()), "Error 0 occurred (no further info).\r\n\"one\"\r\n\"two\"");
    errno = ENOENT;
    SFM_EventData missing("f");
    manager->Event(SFM::ReadFailed, missing);
    EXPECT_EQ(std::string(missing.GetText()), std::string(std::strerror(ENOENT)) + "\r\n\"f\"");
    log.answer = SFM::Retry;
    SFM_EventData retry("x");
    EXPECT_EQ(manager->Event(SFM::DeleteFailed, retry), SFM::Retry);
    EXPECT_EQ(log.codes, (std::vector<int>{205, 203, 207}));
    SFM_EventData plain;
    EXPECT_EQ(std::string(plain.GetText()), "");
}

TEST_F(SfmTest, AFailedOperationBecomesTheFilesMessage)
{
    SFM_File f(Path("absent").c_str(), "r");
    EXPECT_FALSE(f.IsOpen());
    std::string msg(f.GetMsg());
    EXPECT_EQ(msg.rfind(std::strerror(ENOENT), 0), 0u) << msg;
}

TEST_F(SfmTest, OpeningMovesTheFileToTheHead)
{
    SFM_File a(Path("a").c_str(), "wb");
    SFM_File b(Path("b").c_str(), "wb");
    EXPECT_EQ(manager->GetFileList().GetHead(), &b);
    a.Close();
    a.Open("wb");
    EXPECT_EQ(manager->GetFileList().GetHead(), &a);
    EXPECT_EQ(manager->GetFileList().GetTail(), &b);
}

TEST_F(SfmTest, SecondManagerIsAFailedCheck)
{
    SSM checks;
    EXPECT_THROW({ SFM second; }, SSM::AssertData*);
}

// A copy takes the files, the listeners and the message database with it,
// so it may outlive the manager it was copied from.
TEST_F(SfmTest, ACopyTakesTheMessageDatabase)
{
    Spit(Path("m.txt"), "5:five\n");
    manager->Initiate(Path("m.txt").c_str());
    SFM* copy = new SFM(*manager);
    EXPECT_EQ(manager->GetMessageDB(), nullptr);
    delete manager;
    // The fixture deletes whatever manager points to, so the copy takes the place of the deleted
    // original.
    manager = copy;
    ASSERT_NE(copy->GetMessageDB(), nullptr);
    EXPECT_EQ(copy->GetMessageDB()->getTxt(5), "five");
}

TEST_F(SfmTest, ExternalDirectoriesAndProfile)
{
    EXPECT_EQ(manager->GetExternalFileName(3, "x.txt"), "x.txt");
    SFM::SetProfileFile(Path("prog.ini").c_str());
    EXPECT_EQ(manager->ReadProfileString("General", "editor", "none"), "none");
    manager->SetProfileString("General", "Editor", "vi");
    // Section and key names match without regard to case: "general" here and "GENERAL" below reach
    // the same section.
    manager->SetProfileInt("general", "count", 42);
    EXPECT_EQ(manager->ReadProfileString("general", "EDITOR", ""), "vi");
    EXPECT_EQ(manager->GetProfileIntA("GENERAL", "count", 0), 42);
    EXPECT_EQ(manager->GetProfileIntA("general", "missing", 7), 7);
    // A null value removes the entry, so the next read falls back to its default, 7 instead of 42.
    manager->SetProfileString("general", "count", nullptr);
    EXPECT_EQ(manager->GetProfileIntA("general", "count", 7), 7);
    SFM::SetProfileFile(nullptr);
}

// The editor receives the path as one argument, whatever it contains.
TEST_F(SfmTest, ShowFileStartsTheEditorWithAnArgumentVector)
{
    const std::string editor = Path("editor.sh");
    const std::string out = Path("args.out");
    // The script writes to a .tmp name and renames it, so the loop below, which waits for the name
    // to appear, cannot meet a half-written file.
    Spit(editor, "#!/bin/sh\nprintf '%s|' \"$#\" \"$@\" > '" + out + ".tmp'\nmv '" + out + ".tmp' '" + out + "'\n");
    ::chmod(editor.c_str(), 0755);
    SFM::SetProfileFile(Path("prog.ini").c_str());
    manager->SetProfileString("general", "editor", editor.c_str());
    const std::string tricky = Path("a b; touch \"x\" $(id).txt");
    manager->ShowFile(tricky.c_str());
    // Waits at most 200 times 10 ms, about two seconds, for the editor's output.
    for (int i = 0; i < 200 && ::access(out.c_str(), F_OK) != 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // The leading 1 is the argument count; a path split at its blanks or run through a shell would
    // change it or the text.
    EXPECT_EQ(Slurp(out), "1|" + tricky + "|");
    SFM::SetProfileFile(nullptr);
}

}  // namespace
