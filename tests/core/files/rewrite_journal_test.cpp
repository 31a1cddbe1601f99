#include "core/files/rewrite_journal.h"

#include <gtest/gtest.h>
#include <string>

namespace tarlen {
namespace {

std::string journalOf(JournalKey key, const std::string &contents)
{
    const std::string header = journalHeader(key, contents.size());
    return header + contents + journalTrailer(header, contents);
}

TEST(RewriteJournalTest, WholeJournalGivesItsFileAndContentsBack)
{
    const std::string contents[] = {"", "1.0  2.0\r\n", std::string("a\0\nb", 4)};
    for (const std::string &old : contents) {
        const JournalKey key{2049, 1234567};
        const std::string journal = journalOf(key, old);
        const auto parsed = parseJournal(journal);
        ASSERT_TRUE(parsed) << journal;
        EXPECT_EQ(parsed->key, key);
        EXPECT_EQ(parsed->contents, old);
    }
}

// A journal a kill cut short, or bytes that are no journal, give nothing to write back.
TEST(RewriteJournalTest, CutOrDamagedJournalIsNoJournal)
{
    const std::string whole = journalOf({7, 8}, "1.0  2.0\r\n3.0  4.0\r\n");
    for (std::size_t length = 0; length < whole.size(); ++length)
        EXPECT_FALSE(parseJournal(whole.substr(0, length))) << "cut to " << length;

    struct Row {
        const char *name;
        std::string bytes;
    };
    std::string flipped = whole;
    flipped[whole.find("3.0")] = '9';
    const Row rows[] = {
        {"a byte of the contents changed", flipped},
        {"bytes after the end", whole + "x"},
        {"another magic line", "TARLEN-ESKI 2" + whole.substr(13)},
        {"leading zero", "TARLEN-ESKI 1\n07 8 20\n" + whole.substr(whole.find("\n1.0") + 1)},
        {"sign before a number",
         "TARLEN-ESKI 1\n+7 8 20\n" + whole.substr(whole.find("\n1.0") + 1)},
        {"length past the end", "TARLEN-ESKI 1\n7 8 99999999999999999999\n"},
    };
    for (const Row &row : rows)
        EXPECT_FALSE(parseJournal(row.bytes)) << row.name;
}

// A batch's note reads back as written, with or without the file that takes the batch's
// markers too; every note a kill cut short while it was written, or one changed by a byte,
// reads as no note, so nothing is cut back on its word.
TEST(AppendNoteTest, WholeNoteReadsBackAndACutOneIsNone)
{
    const AppendNote notes[] = {
        {{2049, 1234567}, 0, std::nullopt},
        {{2049, 1234567}, 4096, NoteCompanion{"graf.tarlen", true, {2049, 99}, 812}},
        {{1, 2}, 30, NoteCompanion{"eğri 2\n.tarlen", false, {0, 0}, 0}},
    };
    for (const AppendNote &note : notes) {
        const std::string text = appendNoteText(note);
        EXPECT_EQ(parseAppendNote(text), note) << text;
        for (std::size_t cut = 0; cut < text.size(); ++cut)
            EXPECT_FALSE(parseAppendNote(text.substr(0, cut))) << text.substr(0, cut);
        for (std::size_t at = 0; at < text.size(); ++at) {
            std::string changed = text;
            changed[at] = changed[at] == '7' ? '8' : '7';
            EXPECT_FALSE(parseAppendNote(changed)) << changed;
        }
    }
}

} // namespace
} // namespace tarlen
