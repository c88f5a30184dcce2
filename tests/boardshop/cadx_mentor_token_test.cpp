// Board Station tokenizer, statement syntax, keyword table and units.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cadx/mentor_internal.h"
#include "frame_ui_fixture.h"
#include "plat/testdriver.h"

namespace {

// Runs the tokenizer over text held in a temporary file. A test calls over() for each piece of
// input and then reads from the returned token, which is also kept in the member so that the next
// over() or TearDown can close it. Syntax errors land in the shared import as abort and
// error_text, so a test that loops over bad input has to clear them itself.
class MentorTokenTest : public frame_ui::Fixture {
protected:
    void SetUp() override
    {
        frame_ui::Fixture::SetUp();
        std::memset(&import, 0, sizeof import);
        import.state = state;
        import.units = kMkTn;
    }
    void TearDown() override
    {
        done();
        // Frees the points that a test handed to the import with mentor_points_set_current; the
        // list is empty otherwise.
        mentor_points_free(&import.points);
        frame_ui::Fixture::TearDown();
    }
    MentorToken* over(const std::string& text)
    {
        done();
        std::FILE* f = std::tmpfile();
        std::fwrite(text.data(), 1, text.size(), f);
        // The stream was just written, so it has to be repositioned before it can be read, and
        // reading must start at the first character.
        std::rewind(f);
        token = mentor_token_open(state, f);
        // The link lets the tokenizer report a syntax error into the import.
        token->import = &import;
        return token;
    }
    void done()
    {
        // The first over() of a test arrives here with a null token, as does TearDown in a test
        // that opened none, so closing must accept null. Clearing the member keeps the same token
        // from being closed twice.
        mentor_token_close(token);
        token = nullptr;
    }
    MentorImport import;
    MentorToken* token = nullptr;
};

struct Tok {
    int kind;
    std::string text;
};

std::vector<Tok> all_tokens(MentorToken* token)
{
    std::vector<Tok> out;
    // Stops on an error as well as at the end. The end token is not added, but it stays current in
    // the token, so a caller can tell the two apart by its kind. The text is copied because the
    // token is reused for the next read.
    while (mentor_token_next(token) == 0 && token->kind != kMentorEnd)
        out.push_back({token->kind, token->text});
    return out;
}

TEST_F(MentorTokenTest, StatementWithoutBlanksGivesNineTokens)
{
    // Brackets have kinds of their own, while the comma and the semicolon come back as plain words
    // and must be told by their text.
    const std::vector<Tok> want = {
        {kMentorWord, "$$add"}, {kMentorOpen, "("},    {kMentorString, "A"},
        {kMentorWord, ","},     {kMentorInteger, "1"}, {kMentorWord, ","},
        {kMentorInteger, "2"},  {kMentorClose, ")"},   {kMentorWord, ";"},
    };
    const std::vector<Tok> got = all_tokens(over("$$add(\"A\",1,2);"));
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(got[i].kind, want[i].kind) << i;
        EXPECT_EQ(got[i].text, want[i].text) << i;
    }
    EXPECT_EQ(token->kind, kMentorEnd);
}

TEST_F(MentorTokenTest, WordsAreClassedAsIntegersRealsOrWords)
{
    struct Case {
        const char* text;
        int kind;
    };
    // Square brackets give the same kinds as round ones. A sign or a point alone is no number, but
    // a point with digits on just one side is a real.
    const Case cases[] = {
        // digits, signs and points that make no one number are a word, which
        // a number field refuses
        {"-12", kMentorInteger}, {"+", kMentorWord},     {"-", kMentorWord},    {"-1.5", kMentorReal},
        {".", kMentorWord},      {"1.2.3", kMentorWord}, {"12ab", kMentorWord}, {"1e5", kMentorWord},
        {"1-2", kMentorWord},    {"+.5", kMentorReal},   {"7.", kMentorReal},
        {"[", kMentorOpen},      {"]", kMentorClose},    {"@mils", kMentorWord},
    };
    for (const Case& c : cases) {
        over(std::string(c.text) + " ");
        ASSERT_EQ(mentor_token_next(token), 0) << c.text;
        EXPECT_EQ(token->kind, c.kind) << c.text;
        EXPECT_STREQ(token->text, c.text);
    }
}

TEST_F(MentorTokenTest, QuotedStringsKeepEscapesAndAreCut)
{
    struct Case {
        std::string file;
        std::string text;
    };
    const std::string long_text(300, 'x');
    // A backslash is dropped before a quote or another backslash and kept before anything else, so
    // \n stays two characters. The other kind of quote inside a string is plain text. Of the 300
    // characters 254 are kept, and the rest are still read up to the closing quote, or the comma
    // checked below would not come next.
    const Case cases[] = {
        {R"("a\"b")", "a\"b"},
        {R"('it\'s')", "it's"},
        {R"("c:\\d")", "c:\\d"},
        {R"("a\nb")", "a\\nb"},
        {R"('say "hi"')", "say \"hi\""},
        {"\"" + long_text + "\"", long_text.substr(0, 254)},
    };
    for (const Case& c : cases) {
        over(c.file + ",");
        ASSERT_EQ(mentor_token_next(token), 0) << c.file;
        EXPECT_EQ(token->kind, kMentorString);
        EXPECT_EQ(std::string(token->text), c.text);
        ASSERT_EQ(mentor_token_next(token), 0);
        EXPECT_STREQ(token->text, ",");  // the character after the quote is not lost
    }
}

TEST_F(MentorTokenTest, StringsCutByTheEndOfTheFileShowTheirMessages)
{
    plat::expect_box("ends inside a quoted string", plat::IDOK);
    over("\"abc");
    EXPECT_EQ(mentor_token_next(token), 1);
    EXPECT_EQ(token->kind, kMentorString);
    // A quote as the last character of the file leaves the kind at the end token, while a string
    // that had begun keeps the string kind; both calls return 1.
    plat::expect_box("begins at the end of the file", plat::IDOK);
    over("  '");
    EXPECT_EQ(mentor_token_next(token), 1);
    EXPECT_EQ(token->kind, kMentorEnd);
    EXPECT_TRUE(plat::unused_expectations().empty());
    EXPECT_EQ(import.abort, 0);  // shown at once, no error text
}

TEST_F(MentorTokenTest, AWordOver255CharactersIsASyntaxError)
{
    over(std::string(255, 'w') + " ok");
    ASSERT_EQ(mentor_token_next(token), 0);
    EXPECT_EQ(std::strlen(token->text), 255u);
    EXPECT_EQ(import.abort, 0);
    over("\n" + std::string(256, 'w') + " ok");
    EXPECT_EQ(mentor_token_next(token), 1);
    EXPECT_EQ(std::strlen(token->text), 255u);
    EXPECT_EQ(import.abort, 1);
    EXPECT_EQ(std::string(import.error_text).rfind("Line 2: Syntax Error: Unexpected String\n:www", 0), 0u)
        << import.error_text;
}

TEST_F(MentorTokenTest, LinesAreCountedAndCommentsSkippedToTheNextStatement)
{
    over("junk 1 2\n// $$not_this one\n  x // $$nor this\n\"$$str\" $$define_rule_pin (\n$$add");
    ASSERT_EQ(mentor_next_statement(token), 0);
    EXPECT_STREQ(token->text, "$$define_rule_pin");
    EXPECT_EQ(token->line, 4);
    EXPECT_EQ(mentor_keyword(token->text), 152);
    ASSERT_EQ(mentor_next_statement(token), 0);
    EXPECT_STREQ(token->text, "$$add");
    EXPECT_EQ(token->line, 5);
    // Running out of statements is no error: the call returns 0, so a caller has to look at the
    // kind to end its loop.
    ASSERT_EQ(mentor_next_statement(token), 0);
    EXPECT_EQ(token->kind, kMentorEnd);
}

TEST_F(MentorTokenTest, CommentWordEndedByItsLineFeedSkipsNoFurther)
{
    over("//\n$$add;");
    ASSERT_EQ(mentor_next_statement(token), 0);
    EXPECT_STREQ(token->text, "$$add");
}

TEST_F(MentorTokenTest, ExpectationsAndReadersAnswerByKind)
{
    over("( ] , ; x");
    EXPECT_EQ(mentor_expect_open(token), 0);
    EXPECT_EQ(mentor_expect_close(token), 0);
    EXPECT_EQ(mentor_expect_comma(token), 0);
    EXPECT_EQ(mentor_expect_semicolon(token), 0);
    // A token that does not fit is used up all the same: x is refused here with 1, and the next
    // call is already at the end and gives 8.
    EXPECT_EQ(mentor_expect_open(token), 1);
    EXPECT_EQ(mentor_expect_semicolon(token), 8);  // at the end

    over("\"s\" w 3 -2.75 \"q\" @TL 7 \"x\"");
    char text[8] = "";
    EXPECT_EQ(mentor_read_string(token, text, sizeof text), 0);
    EXPECT_STREQ(text, "s");
    EXPECT_EQ(mentor_read_name(token, text, sizeof text), 0);
    EXPECT_STREQ(text, "w");
    std::int32_t n = 0;
    EXPECT_EQ(mentor_read_int(token, &n), 0);
    EXPECT_EQ(n, 3);
    EXPECT_EQ(mentor_read_int(token, &n), 0);
    // An integer field accepts a real and cuts off its fraction, so -2.75 gives -2.
    EXPECT_EQ(n, -2);  // toward zero
    double d = 1.0;
    EXPECT_EQ(mentor_read_real(token, &d), 1);
    // A refused value sets the result to 0 and does not leave the earlier 1.0 in place.
    EXPECT_EQ(d, 0.0);
    EXPECT_EQ(mentor_read_keyword(token, &n), 0);
    EXPECT_EQ(n, 277);
    // Here the codes are the other way round from the bracket and comma checks: 8 means that the 7
    // is no keyword, and 1 means the end of the file, as seen two calls further on.
    EXPECT_EQ(mentor_read_keyword(token, &n), 8);
    EXPECT_EQ(mentor_read_string(token, text, sizeof text), 0);
    EXPECT_EQ(mentor_read_keyword(token, &n), 1);
    EXPECT_EQ(mentor_read_real(token, &d), 1);

    over("a ( b [ c ] ) d ) ; e ; f");
    // The call starts as if inside a list that is already open, so inner brackets are passed in
    // pairs and the unpaired one ends it. The last call finds only f and returns 1 at the end of
    // the file.
    EXPECT_EQ(mentor_skip_list(token), 0);
    EXPECT_STREQ(token->text, ")");
    EXPECT_EQ(mentor_skip_statement(token), 0);
    EXPECT_STREQ(token->text, ";");
    EXPECT_EQ(mentor_skip_statement(token), 0);
    EXPECT_EQ(mentor_skip_list(token), 1);
}

TEST_F(MentorTokenTest, KeywordTableLooksUpTheFirstEntryWithoutRegardToCase)
{
    struct Case {
        const char* word;
        int code;
    };
    // Case makes no difference, and TL is found with or without its @. An unknown, empty or null
    // word gives 0, so 0 can never be a real keyword's code.
    const Case cases[] = {
        {"BOARD_OUTLINE", 1}, {"power_8", 65},     {"POWER_MASTER", 77}, {"VIA_USAGE", 150},
        {"$$DEFINE_RULE_PIN", 152}, {"$$set_endcode", 158}, {"$$add", 172}, {"$$view_layers", 207},
        {"@noDegrees", 208},  {"@tl", 277},        {"TL", 277},          {"@TL", 277},
        {"@center", 226},     {"@radial", 218},    {"@Mirror", 213},     {"@Only", 345},
        {"UNITS", 346},       {"TTT", 364},        {"nothing", 0},       {"", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(mentor_keyword(c.word), c.code) << c.word;
    EXPECT_EQ(mentor_keyword(nullptr), 0);
    EXPECT_EQ(mentor_units_code(nullptr), kMkTn);
    EXPECT_EQ(mentor_units_code("mm"), kMkMmUnit);
}

TEST_F(MentorTokenTest, FileNumbersBecomeDesignUnits)
{
    struct Case {
        const char* units;
        double value;
        int expected;
    };
    // One TN is 5 design units and halves round away from zero: 0.5 gives 2.5 and so 3, -0.5 gives
    // -3, and -0.4 is exactly -2.
    const Case cases[] = {
        {"@inches", 1.0, 12700000}, {"IN", 0.5, 6350000}, {"@cm", 1.0, 5000000}, {"MM", 1.0, 500000},
        {"@mils", 10.0, 127000},    {"@tmils", 1.0, 127000}, {"@microns", 1.0, 5000}, {"TM", 10.0, 12700},
        {"TN", -0.5, -3},           {"TN", 0.5, 3},       {"TN", -0.4, -2},      {"@tl", 10.0, 12700},
    };
    for (const Case& c : cases)
        EXPECT_EQ(mentor_to_units(mentor_keyword(c.units), c.value, kMkTmil), c.expected) << c.units << c.value;
    EXPECT_EQ(mentor_to_units(0, 7.0, 0), 7);  // neither has a factor: 1
    // a number beyond the database (a damaged file's) is clamped to its limit
    const Case far[] = {
        {"@inches", 1e6, 715000000},   {"@inches", -1e6, -715000000}, {"@tmils", 1e300, 715000000},
        {"@mils", 56300.0, 715000000}, {"@mils", 56299.0, 714997300}, {"TN", -3e9, -715000000},
    };
    for (const Case& c : far)
        EXPECT_EQ(mentor_to_units(mentor_keyword(c.units), c.value, kMkTmil), c.expected) << c.units << c.value;
    // Not-a-number compares false with both limits, so clamping alone would not catch it; it must
    // come out as 0.
    EXPECT_EQ(mentor_to_units(kMkMils, std::nan(""), kMkTmil), 0);

    // The geometry's units win over the import's. Without units of its own a geometry counts in
    // tenths of a mil, 1270 units each, and only with no geometry at all do the import's units
    // apply.
    MentorGeometry geometry{};
    import.geometry = &geometry;
    EXPECT_EQ(mentor_length(&import, 10.0), 12700);  // no units: tenths of a mil
    geometry.units = kMkMils;
    std::int32_t x = 0, y = 0;
    mentor_point(&import, 10.0, -1.0, &x, &y);
    EXPECT_EQ(x, 127000);
    EXPECT_EQ(y, -12700);
    import.geometry = nullptr;
    EXPECT_EQ(mentor_length(&import, -0.5), -3);  // the import's TN
    double d = 9.0;
    // The kind decides, not the text: a quoted "1" is refused and the result set to 0.
    EXPECT_EQ(mentor_number(kMentorString, "1", &d), 1);
    EXPECT_EQ(d, 0.0);
    EXPECT_EQ(mentor_number(kMentorReal, "-1.5", &d), 0);
    EXPECT_EQ(d, -1.5);
}

TEST_F(MentorTokenTest, PointListsReadPairsAndHideTheirClosingBracket)
{
    over("(1, 2.5, -3,4) ;");
    // The opening bracket has to be the current token before mentor_read_points is called.
    ASSERT_EQ(mentor_token_next(token), 0);
    MentorPointList list{};
    ASSERT_EQ(mentor_read_points(&import, token, &list), 0);
    ASSERT_NE(list.first, nullptr);
    EXPECT_EQ(list.first->x, 1.0);
    EXPECT_EQ(list.first->y, 2.5);
    EXPECT_EQ(list.last->x, -3.0);
    EXPECT_EQ(list.last->y, 4.0);
    EXPECT_EQ(list.first->next, list.last);
    // The closing bracket is the last token read, yet its kind is changed to a word, so a field
    // list around the points does not take it for its own end.
    EXPECT_EQ(token->kind, kMentorWord);
    mentor_points_set_current(&import, &list);
    // The points now belong to the import and the local list is empty, so it can be used again
    // below without freeing.
    EXPECT_EQ(list.first, nullptr);
    EXPECT_NE(import.points.first, nullptr);

    // A missing comma, an odd count, a word, a cut-off list and an empty one all fail, and each
    // leaves the list empty, so one variable serves every round.
    const char* broken[] = {"(1 2)", "(1, 2, 3)", "(1, x)", "(1, 2", "()"};
    for (const char* text : broken) {
        import.abort = 0;
        import.error_text[0] = '\0';
        over(text);
        ASSERT_EQ(mentor_token_next(token), 0);
        EXPECT_EQ(mentor_read_points(&import, token, &list), 1) << text;
        EXPECT_EQ(list.first, nullptr);
        EXPECT_EQ(import.abort, 1);
        EXPECT_NE(std::strstr(import.error_text, "Syntax Error: Unexpected"), nullptr) << text;
    }
}

struct Fields {
    std::vector<std::string> seen;
};

// Callback for mentor_field_list: it notes each field as index:text and returns 0 to go on or 1 to
// stop. For a points field the current token is the opening bracket, and the callback must read
// the points itself; four numbers give "3:(2", two points.
int mentor_store_field(MentorImport* import, MentorToken* token, int index, void* data)
{
    auto* fields = static_cast<Fields*>(data);
    std::string text = std::to_string(index) + ":" + token->text;
    if (token->kind == kMentorOpen) {
        MentorPointList list{};
        if (mentor_read_points(import, token, &list))
            return 1;
        int n = 0;
        for (MentorPoint* p = list.first; p; p = p->next)
            ++n;
        text += std::to_string(n);
        mentor_points_free(&list);
    }
    fields->seen.push_back(text);
    return 0;
}

TEST_F(MentorTokenTest, FieldListsCheckCommasAndClasses)
{
    const MentorFieldClass classes[] = {kMentorFieldString, kMentorFieldNumber, kMentorFieldKeyword,
                                        kMentorFieldPoints};
    struct Case {
        const char* text;
        int result;
        const char* seen;
        const char* error;
    };
    // An empty field makes no call but still counts, so the field after ",," has index 2. The x
    // after four commas has index 4, beyond the four classes, and is refused. A list that is cut
    // off or lacks its semicolon gives 8 with no error text, and the fields before it have already
    // been handed over.
    const Case cases[] = {
        {"(\"n\", 2, @mils, (1,2,3,4));", 0, "0:n 1:2 2:@mils 3:(2", ""},
        {"(\"n\",, @on);", 0, "0:n 2:@on", ""},
        {"(\"n\" 2);", 1, "0:n", "Syntax Error: Expected COMMA\n:2"},
        {"(2);", 1, "", "Syntax Error: Unexpected String\n:2"},
        {"(,,,,x);", 1, "", "Syntax Error: Unexpected String\n:x"},
        {"(\"n\") x", 8, "0:n", ""},
        {"(\"n\", 2", 8, "0:n 1:2", ""},
    };
    for (const Case& c : cases) {
        import.abort = 0;
        import.error_text[0] = '\0';
        over(c.text);
        ASSERT_EQ(mentor_token_next(token), 0);
        Fields fields;
        EXPECT_EQ(mentor_field_list(&import, token, classes, 4, 0, mentor_store_field, &fields), c.result) << c.text;
        // Fields stored before a failure stay in the list, so the comparison also shows how far
        // the reader came.
        std::string seen;
        for (const std::string& s : fields.seen)
            seen += (seen.empty() ? "" : " ") + s;
        EXPECT_EQ(seen, c.seen) << c.text;
        const std::string error = import.error_text;
        if (*c.error)
            EXPECT_NE(error.find(c.error), std::string::npos) << c.text << " -> " << error;
        else
            EXPECT_EQ(error, "") << c.text;
    }
}

}  // namespace
