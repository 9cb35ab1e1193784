/*
 * Checks reading and writing of INI files by comparing the exact bytes on disk before and after
 * each call. Most tests write a small file, change one key through IniFile and expect the rest to
 * stay: comments, order, line ends, encoding, file mode. IniFile objects share no state but the
 * file itself, which each read takes as it is at that moment, so several objects, threads or
 * processes can work on one path. The encoding is judged from the bytes, which is why a write that
 * removes the last telling byte has to store the other text anew.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <functional>
#include <thread>
#include <vector>

#include "platform/ini.h"
#include "platform/ini_bound.h"
#include "platform/ini_save.h"
#include "platform/tests/french_numbers.h"
#include "platform/tests/temp_folder_test.h"

namespace platform {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;

class IniFileTest : public testing::TempFolderTest {
 protected:
  fs::path file() const { return dir() / "Vardbox.ini"; }
  // Each call gives a new object on the same path, so a check through ini() cannot pass on
  // something an earlier object remembered.
  IniFile ini() const { return IniFile(file()); }
};

// An existing key keeps its own spelling: LANGUAGE changes the line Language. The new key Edition
// goes right after the last key of its section, before the comment that follows, and takes the CR
// LF of the file.
TEST_F(IniFileTest, AWriteKeepsCommentsOtherSectionsTheirOrderAndCrlf) {
  writeBytes(file(),
             "; settings of the practice\r\n"
             "[Main]\r\n"
             "Language=12\r\n"
             "# kept too\r\n"
             "\r\n"
             "[Other]\r\n"
             "Path=C:\\Vard\r\n");
  IniFile settings = ini();
  ASSERT_TRUE(settings.writeString("main", "LANGUAGE", "9"));
  ASSERT_TRUE(settings.writeString("MAIN", "Edition", "17"));
  EXPECT_EQ(readBytes(file()),
            "; settings of the practice\r\n"
            "[Main]\r\n"
            "Language=9\r\n"
            "Edition=17\r\n"
            "# kept too\r\n"
            "\r\n"
            "[Other]\r\n"
            "Path=C:\\Vard\r\n");
}

// A file past the bound reads as empty and is not rewritten: reading it at every key would
// stall the program, and rewriting it from an empty view would lose it.
TEST_F(IniFileTest, AFilePastItsBoundIsNeitherReadNorWritten) {
  // The key stands at the top, so a reader that merely stopped at the bound would still find it.
  // Each added line has 81 bytes, and the loop ends just above the bound.
  std::string big = "[Main]\nLangue=9\n";
  while (big.size() <= kLargestIniFile) big += "; " + std::string(78, '-') + "\n";
  writeBytes(file(), big);
  EXPECT_TRUE(iniFileTooLarge(file()));
  EXPECT_EQ(ini().readInteger("Main", "Langue", 12), 12);
  EXPECT_FALSE(ini().writeString("Main", "Langue", "7"));
  // The function that writes several entries refuses the file too, not only IniFile.
  EXPECT_FALSE(writeIniEntries(file(), IniFormat{}, {{"Main", "Langue", "7"}}));
  EXPECT_EQ(readBytes(file()), big);
  // The bound itself is still allowed. The cut touches at most the last comment line, so the key
  // stays whole.
  big.resize(kLargestIniFile);
  writeBytes(file(), big);
  EXPECT_FALSE(iniFileTooLarge(file()));
  EXPECT_EQ(ini().readInteger("Main", "Langue", 12), 9) << "at the bound, read";
}

TEST_F(IniFileTest, SectionsAndKeysMatchInAnyLetterCase) {
  writeBytes(file(), "[Posturo]\nDuree=51.2\n");
  IniFile settings = ini();
  EXPECT_EQ(settings.readString("POSTURO", "duree"), "51.2");
  EXPECT_TRUE(settings.valueExists("posturo", "DUREE"));
  ASSERT_TRUE(settings.writeString("posTURO", "DUREE", "60"));
  EXPECT_EQ(readBytes(file()), "[Posturo]\nDuree=60\n");  // no second section, the key's spelling
}

TEST_F(IniFileTest, ValuesComeBackAsWrittenLessTheirBlanks) {
  struct Case {
    const char* written;
    const char* read;
  };
  // Only blanks at the two ends are lost. Quotes, backslashes, a further equals sign and a
  // semicolon after the first equals sign all belong to the value. The empty value reads back as
  // empty, not as the default, because its key is there.
  const Case cases[] = {
      {"17,530,2049", "17,530,2049"},
      {"a\\b", "a\\b"},
      {"C:\\Program Files\\Vard\\", "C:\\Program Files\\Vard\\"},
      {"x=y;z", "x=y;z"},
      {"; not a comment", "; not a comment"},
      {"\"quoted\"", "\"quoted\""},
      {"  padded\t ", "padded"},
      {"\xC3\xA9t\xC3\xA9 \xE2\x82\xAC", "\xC3\xA9t\xC3\xA9 \xE2\x82\xAC"},  // été €
      {"", ""},
  };
  IniFile settings = ini();
  for (const Case& c : cases) {
    ASSERT_TRUE(settings.writeString("Values", "Key", c.written));
    EXPECT_EQ(settings.readString("Values", "Key", "default"), c.read) << c.written;
  }
}

TEST_F(IniFileTest, AWindows1252FileIsReadAsUtf8AndStaysWindows1252) {
  // The byte E9 followed by an l is not valid UTF-8, which marks the file as Windows-1252. Callers
  // still get and give UTF-8: the two bytes C3 A9 passed for Zoé are stored as the single byte E9.
  writeBytes(file(), "[Patient]\r\nNom=H\xE9l\xE8ne\r\n");
  IniFile patient = ini();
  EXPECT_EQ(patient.readString("Patient", "Nom"), "H\xC3\xA9l\xC3\xA8ne");
  ASSERT_TRUE(patient.writeString("Patient", "Prenom", "Zo\xC3\xA9"));
  EXPECT_EQ(readBytes(file()), "[Patient]\r\nNom=H\xE9l\xE8ne\r\nPrenom=Zo\xE9\r\n");
}

TEST_F(IniFileTest, AWindows1252FileKeepsItsTextOnceItsOnlyOddByteIsRewritten) {
  // "\xC3\xA9" reads as two Windows-1252 letters; "\xE9" alone tells the encoding.
  writeBytes(file(), "[Patient]\nVille=\xC3\xA9vry\nNom=Ren\xE9\n");
  IniFile patient = ini();
  ASSERT_TRUE(patient.writeString("Patient", "Age", "40"));
  EXPECT_EQ(readBytes(file()), "[Patient]\nVille=\xC3\xA9vry\nNom=Ren\xE9\nAge=40\n")
      << "a write to another key keeps every byte";
  // This removes the only byte that is invalid in UTF-8. Left as they were, the bytes C3 A9 of
  // Ville would from then on read as one letter. So the write has to store them as the two letters
  // they stood for: C3 becomes C3 83 and A9 becomes C2 A9.
  ASSERT_TRUE(patient.writeString("Patient", "Nom", "Rene"));
  EXPECT_EQ(patient.readString("Patient", "Ville"), "\xC3\x83\xC2\xA9vry")
      << "the same two letters as before";
  ASSERT_TRUE(patient.writeString("Patient", "Age", "41"));
  // Nothing is left to tell Windows-1252: the file now says its letters in UTF-8.
  EXPECT_EQ(readBytes(file()), "[Patient]\nVille=\xC3\x83\xC2\xA9vry\nNom=Rene\nAge=41\n");
}

// What a second process, started afresh, reads under that key.
std::string readInAnotherProcess(const fs::path& file, const char* section, const char* key) {
  // The path is quoted for the shell because it may hold blanks; section and key are not, so they
  // must be plain words.
  const std::string command = std::string(INI_READER_PATH) + " '" + file.string() + "' " +
                              section + " " + key;
  // The answer is the value in brackets and a line feed, three characters more than the value. An
  // empty value thus gives three characters and an empty text, while a reader that did not start
  // or printed less gives the no answer text; the two cannot be confused.
  std::string out;
  if (FILE* pipe = ::popen(command.c_str(), "r")) {
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) out += buffer;
    ::pclose(pipe);
  }
  // "[value]\n"
  return out.size() >= 3 ? out.substr(1, out.size() - 3) : "<no answer>";
}

TEST_F(IniFileTest, EveryProcessReadsTheSameTextFromTheSameSettingsFile) {
  constexpr const char* kEvryIn1252 = "\xC3\x83\xC2\xA9vry";  // two letters, then "vry"
  constexpr const char* kEvry = "\xC3\xA9vry";
  const struct {
    const char* name;
    const char* before;
    // An ASSERT inside this function leaves only the function: the failure is recorded, but the
    // checks after the change still run.
    std::function<void(const fs::path&)> change;
    const char* ville;  // read afterwards, here and in another process
  } cases[] = {
      {"a Windows-1252 file whose only telling byte is rewritten",
       "[Patient]\nVille=\xC3\xA9vry\nNom=Ren\xE9\n",
       [](const fs::path& f) { ASSERT_TRUE(IniFile(f).writeString("Patient", "Nom", "Rene")); },
       kEvryIn1252},
      {"a file with a byte order mark and an invalid byte, that byte rewritten",
       "\xEF\xBB\xBF[Patient]\nVille=\xC3\xA9vry\nNom=Ren\xE9\n",
       [](const fs::path& f) { ASSERT_TRUE(IniFile(f).writeString("Patient", "Nom", "Rene")); },
       kEvryIn1252},
      {"a file with a byte order mark and an invalid byte, another key written",
       "\xEF\xBB\xBF[Patient]\nVille=\xC3\xA9vry\nNom=Ren\xE9\n",
       [](const fs::path& f) { ASSERT_TRUE(IniFile(f).writeString("Patient", "Age", "40")); },
       kEvryIn1252},
      {"a Windows-1252 file saved again in UTF-8 by an editor",
       "[Patient]\nVille=\xC3\xA9vry\nNom=Ren\xE9\n",
       [](const fs::path& f) { writeBytes(f, "[Patient]\nVille=\xC3\xA9vry\nNom=Rene\n"); },
       kEvry},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    writeBytes(file(), c.before);
    // All four files hold an invalid UTF-8 byte at first, so all read as Windows-1252, even the
    // two that begin with a UTF-8 byte order mark.
    EXPECT_EQ(ini().readString("Patient", "Ville"), kEvryIn1252);
    EXPECT_EQ(readInAnotherProcess(file(), "Patient", "Ville"), kEvryIn1252);
    c.change(file());
    // This process has already read the file in its earlier encoding and must not hold on to that.
    // In the last case the editor leaves valid UTF-8, and Ville now reads as é and vry, here as in
    // a fresh process.
    EXPECT_EQ(ini().readString("Patient", "Ville"), c.ville) << "in this process";
    EXPECT_EQ(readInAnotherProcess(file(), "Patient", "Ville"), c.ville) << "in another one";
  }
}

TEST_F(IniFileTest, LineEndsComeBackByteForByte) {
  // Line ends are kept line by line, not made equal to those of the rest of the file. The changed
  // line X keeps its own end, and the odd end of Y stays although its carriage returns are not
  // part of the value 2.
  const struct {
    const char* name;
    const char* before;
    const char* after;
  } cases[] = {
      {"a CR CR LF line in a file of bare line feeds", "[A]\nX=1\nY=2\r\r\n",
       "[A]\nX=5\nY=2\r\r\n"},
      {"a CR LF line in a file of bare line feeds", "[A]\nX=1\nY=2\r\n", "[A]\nX=5\nY=2\r\n"},
      {"a CR CR LF line in a CR LF file", "[A]\r\nX=1\r\nY=2\r\r\n",
       "[A]\r\nX=5\r\nY=2\r\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    writeBytes(file(), c.before);
    IniFile settings = ini();
    EXPECT_EQ(settings.readString("A", "Y"), "2");
    ASSERT_TRUE(settings.writeString("A", "X", "5"));
    EXPECT_EQ(readBytes(file()), c.after);
  }
}

TEST_F(IniFileTest, AFileOfAnotherProgramIsWrittenInWindows1252WithCrlf) {
  // The file does not exist yet, so its bytes cannot tell the encoding or the line ends; the
  // format given here decides both.
  IniFile patient(file(), IniFormat{IniEncoding::Windows1252, true});
  ASSERT_TRUE(patient.writeString("Patient", "Nom", "\xC3\x89lise"));  // Élise
  EXPECT_EQ(readBytes(file()), "[Patient]\r\nNom=\xC9lise\r\n");
  EXPECT_EQ(patient.readString("Patient", "Nom"), "\xC3\x89lise");
}

TEST_F(IniFileTest, NumbersAndSwitchesReadWithTheirDefaults) {
  // The whole text must be a number, else the default is given: 12abc gives 7, not 12. An integer
  // too large for an int also gives the default and is not cut to the largest one. Only the 0 row
  // tells the switch apart from its default, since the default is true.
  struct Case {
    const char* text;
    int integer;
    double anySeparator;
    double pointOnly;
    bool flag;
  };
  // Defaults: 7, 1.5, 1.5, true.
  const Case cases[] = {
      {"12", 12, 12.0, 12.0, true},
      {" -3 ", -3, -3.0, -3.0, true},
      {"+5", 5, 5.0, 5.0, true},
      {"0", 0, 0.0, 0.0, false},
      {"51.2", 7, 51.2, 51.2, true},
      {"51,2", 7, 51.2, 1.5, true},
      {"1e3", 7, 1000.0, 1000.0, true},
      {"12abc", 7, 1.5, 1.5, true},
      {"abc", 7, 1.5, 1.5, true},
      {"", 7, 1.5, 1.5, true},
      {"99999999999", 7, 99999999999.0, 99999999999.0, true},
      {"1.2.3", 7, 1.5, 1.5, true},
      {"inf", 7, 1.5, 1.5, true},
      {"+-4", 7, 1.5, 1.5, true},
  };
  IniFile settings = ini();
  for (const Case& c : cases) {
    ASSERT_TRUE(settings.writeString("Numbers", "Value", c.text));
    EXPECT_EQ(settings.readInteger("Numbers", "Value", 7), c.integer) << c.text;
    EXPECT_DOUBLE_EQ(settings.readFloat("Numbers", "Value", 1.5), c.anySeparator) << c.text;
    // The reading that takes a point only treats 51,2 as no number and gives 1.5, where
    // readFloat() gives 51.2.
    EXPECT_DOUBLE_EQ(settings.readFloatPoint("Numbers", "Value", 1.5), c.pointOnly) << c.text;
    EXPECT_EQ(settings.readBool("Numbers", "Value", true), c.flag) << c.text;
  }
  EXPECT_FALSE(settings.readBool("Numbers", "Missing", false));
  EXPECT_EQ(settings.readString("Numbers", "Missing", "none"), "none");
}

TEST_F(IniFileTest, TypedWritesGiveTheirPlainText) {
  IniFile settings = ini();
  ASSERT_TRUE(settings.writeBool("S", "On", true));
  ASSERT_TRUE(settings.writeBool("S", "Off", false));
  ASSERT_TRUE(settings.writeInteger("S", "Int", -5));
  ASSERT_TRUE(settings.writeFloat("S", "Float", 51.2));
  // The sum is 0.30000000000000004 as a double. It is written with fewer digits than would bring
  // back that exact value, so the file says 0.3.
  ASSERT_TRUE(settings.writeFloat("S", "Sum", 0.1 + 0.2));
  EXPECT_EQ(readBytes(file()), "[S]\nOn=1\nOff=0\nInt=-5\nFloat=51.2\nSum=0.3\n");
}

TEST_F(IniFileTest, FloatsAreWrittenWithAPointUnderAnyLocale) {
  // French numbers have a decimal comma. A float written through the locale would be stored as
  // 2,5, which readFloatPoint() does not accept, so it would give its default 0.
  testing::FrenchNumbers french;
  if (!french.ok()) GTEST_SKIP() << "no French locale on this machine";
  IniFile settings = ini();
  ASSERT_TRUE(settings.writeFloat("S", "Float", 2.5));
  EXPECT_EQ(settings.readString("S", "Float"), "2.5");
  EXPECT_DOUBLE_EQ(settings.readFloatPoint("S", "Float", 0), 2.5);
}

TEST_F(IniFileTest, AMissingFileReadsAsEmptyAndIsCreatedByAWrite) {
  IniFile settings = ini();
  EXPECT_EQ(settings.readString("Main", "Key", "def"), "def");
  EXPECT_EQ(settings.readInteger("Main", "Key", 3), 3);
  EXPECT_FALSE(settings.sectionExists("Main"));
  EXPECT_TRUE(settings.readSections().empty());
  // Removing what is not there succeeds and must not create the file as a side effect; the first
  // real write does.
  EXPECT_TRUE(settings.deleteKey("Main", "Key"));
  EXPECT_TRUE(settings.eraseSection("Main"));
  EXPECT_FALSE(fs::exists(file()));
  ASSERT_TRUE(settings.writeString("Main", "Key", "v"));
  EXPECT_EQ(readBytes(file()), "[Main]\nKey=v\n");
}

TEST_F(IniFileTest, ANewSectionGoesAtTheEndAfterABlankLine) {
  // The blank line only separates sections: the first section of a new file starts on its first
  // line.
  writeBytes(file(), "[A]\nx=1\n");
  ASSERT_TRUE(ini().writeString("B", "y", "2"));
  EXPECT_EQ(readBytes(file()), "[A]\nx=1\n\n[B]\ny=2\n");
}

TEST_F(IniFileTest, ANewKeyOfASectionWithoutKeysFollowsTheCommentsUnderItsHeader) {
  // The comment directly under the header is taken to belong to it, so the key goes below that
  // comment but above the blank line.
  writeBytes(file(), "[A]\n; about A\n\n[B]\n");
  ASSERT_TRUE(ini().writeString("a", "x", "1"));
  EXPECT_EQ(readBytes(file()), "[A]\n; about A\nx=1\n\n[B]\n");
}

TEST_F(IniFileTest, ASectionSpelledTwiceReadsAsOne) {
  writeBytes(file(), "[A]\nx=1\ny=2\n[B]\nz=3\n[a]\nX=4\nw=5\n");
  IniFile settings = ini();
  EXPECT_EQ(settings.readString("A", "x"), "1");  // the first one wins
  EXPECT_EQ(settings.readString("A", "w"), "5");
  // The key spelled x and X is listed once, in its first spelling, and the keys of the second
  // section follow those of the first.
  EXPECT_THAT(settings.readSection("A"), ElementsAre("x", "y", "w"));
  EXPECT_THAT(settings.readSections(), ElementsAre("A", "B"));
  // Both spellings of the key must go, in both sections. If only the first line were removed, X=4
  // would show through and the key would seem to come back with an old value.
  ASSERT_TRUE(settings.deleteKey("a", "X"));
  EXPECT_FALSE(settings.valueExists("A", "x"));
  EXPECT_EQ(readBytes(file()), "[A]\ny=2\n[B]\nz=3\n[a]\nw=5\n");
}

TEST_F(IniFileTest, EraseSectionRemovesItsKeysAndKeepsTheCommentsOfTheNext) {
  // The comment between the keys of A goes with them, and so does the blank line. The comment
  // right above [B] stays, as it speaks of the next section. The second spelling [a] at the end is
  // erased too.
  writeBytes(file(), "[A]\nx=1\n; about x\ny=2\n\n; about B\n[B]\nz=3\n[a]\nv=4\n");
  IniFile settings = ini();
  ASSERT_TRUE(settings.eraseSection("a"));
  EXPECT_EQ(readBytes(file()), "; about B\n[B]\nz=3\n");
  EXPECT_FALSE(settings.sectionExists("A"));
  EXPECT_TRUE(settings.sectionExists("b"));
}

TEST_F(IniFileTest, ASectionWithoutKeysDoesNotExist) {
  // It is the keys that make a section exist, not its header. A key with nothing after the equals
  // sign counts as a key.
  writeBytes(file(), "[Empty]\n; nothing\n[Full]\nk=\n");
  EXPECT_FALSE(ini().sectionExists("Empty"));
  EXPECT_TRUE(ini().sectionExists("Full"));
  EXPECT_TRUE(ini().valueExists("Full", "k"));
  EXPECT_EQ(ini().readString("Full", "k", "def"), "");  // present but empty
}

TEST_F(IniFileTest, LinesThatAreNotKeysAreKept) {
  // Blanks around the name and the value are ignored in reading, and a rewritten line comes out
  // without them. A key above the first header cannot be reached by an empty section name, but its
  // line is kept.
  writeBytes(file(), "orphan=1\n[A]\nsome words\n  x = 1 \n");
  IniFile settings = ini();
  EXPECT_EQ(settings.readString("A", "x"), "1");
  EXPECT_EQ(settings.readString("", "orphan", "none"), "none");  // before any section
  ASSERT_TRUE(settings.writeString("A", "x", "2"));
  EXPECT_EQ(readBytes(file()), "orphan=1\n[A]\nsome words\nx=2\n");
}

TEST_F(IniFileTest, NamesTheFileCannotHoldAreRefusedAndLineBreaksInValuesBecomeBlanks) {
  writeBytes(file(), "[A]\nx=1\n");
  IniFile settings = ini();
  // Each of these names would read back as something else: an equals sign ends the key early, a
  // leading semicolon makes a comment, a closing bracket ends the header and a line break starts a
  // new line. The write gives false and leaves the file untouched.
  EXPECT_FALSE(settings.writeString("A", "", "v"));
  EXPECT_FALSE(settings.writeString("A", "a=b", "v"));
  EXPECT_FALSE(settings.writeString("A", "two\nlines", "v"));
  EXPECT_FALSE(settings.writeString("A", ";x", "v"));
  EXPECT_FALSE(settings.writeString("x]y", "k", "v"));
  EXPECT_FALSE(settings.writeString("x\n[y", "k", "v"));
  EXPECT_EQ(readBytes(file()), "[A]\nx=1\n");

  // A line break kept in the value would make [Fake] a section of its own. CR LF counts as one
  // break and gives one blank, not two.
  ASSERT_TRUE(settings.writeString("A", "Note", "first\r\n[Fake]\nsecond"));
  EXPECT_EQ(settings.readString("A", "Note"), "first [Fake] second");
  EXPECT_THAT(settings.readSections(), ElementsAre("A"));
}

TEST_F(IniFileTest, EveryReadSeesTheFileAsItIsNow) {
  // Both objects are made before the file exists, and each must see what the other, or a plain
  // write to the disk, has put there since.
  IniFile library = ini();
  IniFile program = ini();
  ASSERT_TRUE(library.writeString("Main", "Port", "3"));
  EXPECT_EQ(program.readInteger("Main", "Port", 0), 3);
  writeBytes(file(), "[Main]\nPort=4\n");
  EXPECT_EQ(library.readInteger("Main", "Port", 0), 4);
}

TEST_F(IniFileTest, TheFileNameIsFoundInAnyLetterCase) {
  writeBytes(file(), "[Main]\nx=1\n");
  // Writing has to find the existing spelling as reading does. Otherwise a second file would
  // appear beside the first, and the settings would be split between them.
  IniFile upper(dir() / "VARDBOX.INI");
  EXPECT_EQ(upper.readString("Main", "x"), "1");
  ASSERT_TRUE(upper.writeString("Main", "y", "2"));
  EXPECT_EQ(readBytes(file()), "[Main]\nx=1\ny=2\n");
  EXPECT_FALSE(fs::exists(dir() / "VARDBOX.INI"));
}

TEST_F(IniFileTest, AWriteReplacesTheFileWholeAndKeepsItsModeAndBom) {
  writeBytes(file(), "\xEF\xBB\xBF[A]\nx=1\n");
  // The write puts a new file in place of the old one, and a new file would get its mode from the
  // process defaults, so the old mode has to be carried over.
  ASSERT_EQ(::chmod(file().c_str(), 0640), 0);
  IniFile settings = ini();
  // The byte order mark is not part of the first line; if it were, [A] would not be seen as a
  // header.
  EXPECT_EQ(settings.readString("A", "x"), "1");
  ASSERT_TRUE(settings.writeString("A", "y", "2"));
  EXPECT_EQ(readBytes(file()), "\xEF\xBB\xBF[A]\nx=1\ny=2\n");
  EXPECT_EQ(fs::status(file()).permissions(), fs::perms(0640));
  std::vector<fs::path> entries{fs::directory_iterator(dir()), fs::directory_iterator()};
  EXPECT_THAT(entries, ElementsAre(file()));  // no temporary file left behind
}

TEST_F(IniFileTest, AWriteThroughALinkChangesTheFileItPointsTo) {
  writeBytes(dir() / "real.ini", "[A]\nx=1\n");
  // The target is relative to the folder of the link, so it names the real.ini written above.
  fs::create_symlink("real.ini", file());
  ASSERT_TRUE(ini().writeString("A", "x", "2"));
  // Putting a new file in place under the name of the link would replace the link and leave
  // real.ini unchanged, so the write has to follow the link first.
  EXPECT_TRUE(fs::is_symlink(file()));
  EXPECT_EQ(readBytes(dir() / "real.ini"), "[A]\nx=2\n");
}

TEST_F(IniFileTest, AFileThatCannotBeWrittenOrReadGivesFalse) {
  // A missing folder is not created for the file.
  EXPECT_FALSE(IniFile(dir() / "missing" / "x.ini").writeString("A", "x", "1"));
  fs::create_directory(file());  // a folder where the file should be: unreadable as a file
  EXPECT_FALSE(ini().writeString("A", "x", "1"));
  EXPECT_TRUE(fs::is_directory(file()));
}

TEST_F(IniFileTest, WritesFromSeveralThreadsAreAllKept) {
  constexpr int kThreads = 4;
  constexpr int kKeysEach = 10;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    // Each thread has its own object, so a lock held inside one object would not be enough. A
    // write reads the whole file, changes one key and stores it all again; two that overlap would
    // lose one of the keys.
    threads.emplace_back([this, t] {
      IniFile settings = ini();
      for (int k = 0; k < kKeysEach; ++k) {
        settings.writeInteger("T" + std::to_string(t), "K" + std::to_string(k), k);
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  IniFile settings = ini();
  for (int t = 0; t < kThreads; ++t) {
    // The results of the writes are not looked at in the threads; a failed or lost write shows
    // here, as fewer than 10 keys in a section.
    EXPECT_EQ(settings.readSection("T" + std::to_string(t)).size(), size_t{kKeysEach});
  }
}

}  // namespace
}  // namespace platform
