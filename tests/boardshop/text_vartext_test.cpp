// Variable text: the label table through its macro commands, the
// "*VARIABLETEXT" section written and read back byte for byte, and the
// string a variable text item shows.
#include "display/display.h"
#include "display/text/vartext.h"
#include "frame/frame.h"
#include "model/model.h"

#include "cmd_test_util.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

class TextVarTest : public testing::Test {
protected:
    void SetUp() override
    {
        state = cmd_test::make_state("TextVarTest");
        saved_design = state->design;
        state->design = &design;
    }
    void TearDown() override
    {
        // vartext_current takes no state, so a current entry could outlive its test. The table is
        // emptied before the design is put back.
        vartext_clear(state, vartext_table(state));
        state->design = saved_design;
    }
    // Counts list entries and not distinct labels, so repeated labels show.
    int count()
    {
        int n = 0;
        for (VarTextEntry* e = vartext_table(state)->first; e; e = e->next)
            ++n;
        return n;
    }
    // The section as the writer puts it.
    std::string written()
    {
        std::FILE* f = std::tmpfile();
        EXPECT_EQ(vartext_write(state, f), 0);
        // The same stream is written and then read, and C requires a repositioning between the
        // two.
        std::rewind(f);
        std::string s;
        // An int holds the result, so that EOF stays distinct from every character.
        for (int c; (c = std::fgetc(f)) != EOF;)
            s += char(c);
        std::fclose(f);
        return s;
    }

    Design design{};
    AppState* state = nullptr;
    Design* saved_design = nullptr;
};

TEST_F(TextVarTest, LabelsAreOneEntryWithoutCaseAndChangeSetsTheCurrentOne)
{
    // With no current entry the change must be refused. This has to come before the first label is
    // added.
    EXPECT_EQ(mc_change_variabletext_tab(state, "none current"), 0);
    mc_add_variabletext_tab(state, "Job");
    mc_add_variabletext_tab(state, "JOB");
    EXPECT_EQ(count(), 1);
    mc_change_variabletext_tab(state, "J-42");
    EXPECT_STREQ(txt_variable_value(state, "job"), "J-42");
    mc_add_variabletext_tab(state, "Rev");
    // Rev was added last and is current, so without this edit the next change would go to Rev.
    mc_edit_variabletext_tab(state, "job");
    mc_change_variabletext_tab(state, "J-43");
    EXPECT_STREQ(vartext_value_of(state, "Job"), "J-43");
    // An empty value reads as null through vartext_value_of but as "" through vartext_entry_value;
    // callers of the first need a null check.
    EXPECT_EQ(vartext_value_of(state, "Rev"), nullptr);
    EXPECT_STREQ(vartext_entry_value(vartext_find(vartext_table(state), "Rev")), "");
    EXPECT_EQ(txt_variable_value(state, "Nope"), nullptr);
}

TEST_F(TextVarTest, DeletingTheCurrentEntryLeavesNothingToChange)
{
    mc_add_variabletext_tab(state, "Job");
    mc_add_variabletext_tab(state, "Date");
    mc_delete_variabletext_tab(state, "date");
    // Date was current as the label added last. Its deletion leaves no current entry instead of
    // moving on to Job, which keeps the next change from altering the wrong label.
    EXPECT_EQ(vartext_current(), nullptr);
    EXPECT_EQ(mc_change_variabletext_tab(state, "x"), 0);
    EXPECT_EQ(count(), 1);
    EXPECT_EQ(vartext_value_of(state, "Job"), nullptr);
}

TEST_F(TextVarTest, SectionWithBackslashAndReturnRoundTripsByteForByte)
{
    mc_add_variabletext_tab(state, "Job");
    // The value holds one real backslash and one real carriage return. Both are written as
    // two-character escapes, so an entry stays on a single line.
    mc_change_variabletext_tab(state, "A\\B\rC");
    mc_add_variabletext_tab(state, "Rev");
    const std::string text = written();
    EXPECT_EQ(text, "\n*VARIABLETEXT\nVARTEXTENTRY \"Job\" \"A\\\\B\\rC\"\nVARTEXTENTRY \"Rev\" \"\"\n"
                    "*END_VARIABLETEXT\n");
    vartext_clear(state, vartext_table(state));
    std::FILE* f = std::tmpfile();
    // The reader gets the section's header as an argument and starts on the line after it, so the
    // blank line and the header are left out here.
    std::fputs(text.c_str() + std::strlen("\n*VARIABLETEXT\n"), f);
    std::rewind(f);
    // A header of another section must be turned down without reading from the stream, as the next
    // call needs the section from its first line.
    EXPECT_EQ(vartext_read(state, f, "*OTHER"), 0);
    EXPECT_EQ(vartext_read(state, f, "*VARIABLETEXT"), 1);
    std::fclose(f);
    EXPECT_STREQ(vartext_value_of(state, "Job"), "A\\B\rC");
    EXPECT_EQ(written(), text);
}

TEST_F(TextVarTest, ReadingKeepsRepeatedLabelsAndStopsAtTheEnd)
{
    std::FILE* f = std::tmpfile();
    // There is no end line, so the end of the file has to close the section, and the unknown line
    // in the middle is passed over.
    std::fputs("VARTEXTENTRY \"A\" \"1\"\nJUNK words\nVARTEXTENTRY \"a\" \"2\"\n", f);
    std::rewind(f);
    EXPECT_EQ(vartext_read(state, f, "*VARIABLETEXT"), 1);
    std::fclose(f);
    // Reading appends each entry as it stands, whereas the add command would have joined "a" with
    // "A". Looking up the label then finds the first one.
    EXPECT_EQ(count(), 2);
    EXPECT_STREQ(vartext_value_of(state, "A"), "1");
    // The match must begin exactly where the first entry ends, which proves both the order and
    // that nothing was written between the two.
    EXPECT_EQ(written().find("\"a\" \"2\""), std::string("\n*VARIABLETEXT\nVARTEXTENTRY \"A\" \"1\"\nVARTEXTENTRY ").size());
}

TEST_F(TextVarTest, LabelsNoInstanceUsesAreIdleAndGoTogether)
{
    // without placed symbol instances no label is in use
    mc_add_variabletext_tab(state, "Job");
    mc_add_variabletext_tab(state, "Rev");
    EXPECT_EQ(vartext_label_in_use(state, "Job"), 0);
    EXPECT_EQ(vartext_first_idle(state, vartext_table(state)), vartext_table(state)->first);
    // The result says that something was removed, not how many: two labels go and 1 comes back.
    // With an empty table it is 0.
    EXPECT_EQ(vartext_remove_idle(state, vartext_table(state)), 1);
    EXPECT_EQ(count(), 0);
    // Rev was current, so removing idle labels must also clear the current entry, or it would
    // point at a freed one.
    EXPECT_EQ(vartext_current(), nullptr);
    EXPECT_EQ(vartext_remove_idle(state, vartext_table(state)), 0);
}

}  // namespace
