/*
 * Checks how plan text becomes typed rows or one refusal message. Literal texts go to ReadPlan,
 * whose result carries either rows or an error; the earlier tables match that error by substring,
 * while the last test compares whole sentences in English and Japanese. ReadPlanText and
 * ReadPlanStream cover the step before, which fetches the text from a path or a stream under a
 * size limit. The path cases write to the system's temporary directory and also use /dev/zero and
 * the root directory, so they need a POSIX system.
 */
#include "cli/apply/plan_reader.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <streambuf>
#include <string>
#include <string_view>

namespace netlaro::cli {
namespace {

using platform::Ipv4Address;

using ::testing::HasSubstr;

// Line ends, quoting and MAC separators are mixed in one text, so a plan need not be uniform in
// them. The physical lines are the header at 1, rows at 2, 4 and 5, and a blank at 3.
TEST(ReadPlan, ReadsRowsWithTheirLines) {
  const PlanReadResult plan = ReadPlan(
      "\xEF\xBB\xBF"                                                 // a byte-order mark
      "mac,name,ip,mask,gateway\r\n"                                 // CRLF
      "00:1B:2C:00:00:01,Door,10.77.0.50,255.255.0.0,10.77.0.254\n"  // LF
      "\n"                                                           // skipped
      "00-1b-2c-00-00-02,,10.77.0.51,255.255.0.0,\r\n"               // keeps its name, no gateway
      "\"00:1B:2C:00:00:03\",\"A,B\",10.77.0.52,255.255.0.0,0.0.0.0");  // quoted, no end
  // ASSERT and not EXPECT: the lines below dereference the optional and index three rows, which
  // must not run when the plan was refused.
  ASSERT_TRUE(plan.rows.has_value()) << plan.error;
  ASSERT_EQ(3u, plan.rows->size());
  const PlanRow& first = (*plan.rows)[0];
  EXPECT_EQ(2, first.line);
  EXPECT_EQ((MacBytes{0x00, 0x1B, 0x2C, 0x00, 0x00, 0x01}), first.mac);
  EXPECT_EQ("Door", first.name);
  EXPECT_EQ(Ipv4Address::FromOctets(10, 77, 0, 50), first.ip);
  EXPECT_EQ(Ipv4Address::FromOctets(255, 255, 0, 0), first.mask);
  EXPECT_EQ(std::optional(Ipv4Address::FromOctets(10, 77, 0, 254)), first.gateway);
  const PlanRow& second = (*plan.rows)[1];
  EXPECT_EQ(4, second.line);
  EXPECT_EQ("", second.name);
  EXPECT_FALSE(second.gateway.has_value());
  const PlanRow& third = (*plan.rows)[2];
  EXPECT_EQ(5, third.line);
  EXPECT_EQ("A,B", third.name);
  EXPECT_EQ(std::optional(Ipv4Address()), third.gateway);
}

TEST(ReadPlan, RefusesAMalformedPlanNamingTheLine) {
  const std::string header = "mac,name,ip,mask,gateway\n";
  // The trailing comma matters: it makes the empty gateway the fifth field. Without it the row has
  // four fields and is refused, as the first row case below shows.
  const std::string good = "00:1B:2C:00:00:01,Door,10.77.0.50,255.255.0.0,\n";
  struct Case {
    std::string text;
    std::string_view error;
  };
  const Case cases[] = {
      {"", "the plan is empty"},
      {header + good + "00:1B:2C:00:00:02,Door,10.77.0.51,255.255.0.0\n", "line 3: 5 fields"},
      {header + good + good + "00:1B:2C:00:00:02,a,10.77.0.51,255.255.0.0,,x\n",
       "line 4: 5 fields expected, found 6"},
      {header + "00:1B:2C:00:00,Door,10.77.0.50,255.255.0.0,\n", "line 2: mac"},
      {header + "00:1B:2C:00:00:01,Door,10.77.0,255.255.0.0,\n", "line 2: ip '10.77.0'"},
      {header + "00:1B:2C:00:00:01,Door,10.77.0.50,255.255.0.300,\n", "line 2: mask"},
      {header + "00:1B:2C:00:00:01,Door,10.77.0.50,255.255.0.0,10.77.0\n", "line 2: gateway"},
      {header + "00:1B:2C:00:00:01,NineChars,10.77.0.50,255.255.0.0,\n", "line 2: the name"},
      {header + "00:1B:2C:00:00:01,\"Do\nor\",10.77.0.50,255.255.0.0\n", "line 2: 5 fields"},
      {header + "00:1B:2C:00:00:01,\"Door,10.77.0.50,255.255.0.0,\n", "line 2: a quoted field"},
      {header + "00:1B:2C:00:00:01,\"Door\"x,10.77.0.50,255.255.0.0,\n", "line 2: text after"},
      {header + "00:1B:2C:00:00:01,Do\"or,10.77.0.50,255.255.0.0,\n", "line 2: a quote"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const PlanReadResult plan = ReadPlan(c.text);
    // A refusal gives no rows at all, even when good rows came before the bad line.
    EXPECT_FALSE(plan.rows.has_value());
    EXPECT_THAT(plan.error, HasSubstr(c.error));
  }
}

// What people and spreadsheets write: each text is read or refused as the comment says.
TEST(ReadPlan, RefusalsAndTolerances) {
  const std::string row = "00:1B:2C:00:00:01,Door,10.77.0.50,255.255.0.0,\n";
  struct Case {
    const char* why;
    std::string text;
    std::string_view error;  // empty: read, with one row
  };
  // A row of bare separators is dropped before its fields are counted, so ",," passes although it
  // has three fields and not five. The UTF-16 texts pass an explicit length, 8 and 6 bytes,
  // because they contain NUL bytes at which a plain C string would end. In the quoted name, the
  // doubled quote is read as one quote character, and the name is then refused for holding it.
  const Case cases[] = {
      {"rows of commas are skipped", "mac,name,ip,mask,gateway\n,,,,\n" + row + ",,,,\r\n,,\n", ""},
      {"a comma row before the header", ",,,,\nmac,name,ip,mask,gateway\n" + row, ""},
      {"header in capitals", "MAC,Name,IP,Mask,Gateway\n" + row, ""},
      {"CR-only line ends",
       "mac,name,ip,mask,gateway\r00:1B:2C:00:00:01,Door,10.77.0.50,"
       "255.255.0.0,\r\r",
       ""},
      {"a misspelt column", "mac,name,ip,mask,gatway\n" + row,
       "line 1: column 5 should be 'gateway', not 'gatway'"},
      {"a missing column", "mac,name,ip,mask\n" + row, "line 1: column 5 should be 'gateway' but"},
      {"columns swapped", "mac,ip,name,mask,gateway\n" + row,
       "line 1: column 2 should be 'name', not 'ip'"},
      {"one column too many", "mac,name,ip,mask,gateway,note\n" + row,
       "line 1: column 6 'note' is one too many"},
      {"a header and no rows", "mac,name,ip,mask,gateway\r\n", "the plan has no rows"},
      {"a header and comma rows", "mac,name,ip,mask,gateway\n,,,,\n\n", "the plan has no rows"},
      {"only commas", ",,,,\n", "the plan is empty"},
      {"UTF-16LE with its mark", std::string("\xFF\xFEm\0a\0c\0", 8), "save the plan as UTF-8 CSV"},
      {"UTF-16BE without a mark", std::string("\0m\0a\0c", 6), "save the plan as UTF-8 CSV"},
      {"semicolons, as spreadsheets write in many locales",
       "mac;name;ip;mask;gateway\r\n00:1B:2C:00:00:01;Door;10.77.0.50;255.255.0.0;\r\n;;;;\r\n",
       ""},
      {"semicolons and a quoted name",
       "mac;name;ip;mask;gateway\n00:1B:2C:00:00:01;\"Door\";10.77.0.50;255.255.0.0;\n", ""},
      {"empty columns after the last",
       "mac,name,ip,mask,gateway,,,\n00:1B:2C:00:00:01,Door,10.77.0.50,255.255.0.0,,,\n", ""},
      {"blanks around values and quotes",
       " mac , name,ip ,mask,gateway\n 00:1B:2C:00:00:01 ,  \"Door\" ,10.77.0.50\t, 255.255.0.0 , "
       "\n",
       ""},
      {"tabs between the columns", "mac\tname\tip\tmask\tgateway\n" + row,
       "line 1: the columns are separated by tabs"},
      {"a quote in a name, refused before any search",
       "mac,name,ip,mask,gateway\n00:1B:2C:00:00:01,\"Do\"\"or\",10.77.0.50,255.255.0.0,\n",
       "line 2: the name 'Do\"or' holds a quote"},
      {"a control byte in a name, shown escaped",
       "mac,name,ip,mask,gateway\n00:1B:2C:00:00:01,\"Do\x1bor\",10.77.0.50,255.255.0.0,\n",
       "the name 'Do\\x1Bor' holds"},
      {"a column that is not empty after the last", "mac,name,ip,mask,gateway,,note\n" + row,
       "line 1: column 7 'note' is one too many"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    const PlanReadResult plan = ReadPlan(c.text);
    // An empty error marks a text that must be read. These texts differ in layout but carry the
    // same single row, so one check of the count and the name serves them all.
    if (c.error.empty()) {
      ASSERT_TRUE(plan.rows.has_value()) << plan.error;
      ASSERT_EQ(1u, plan.rows->size());
      EXPECT_EQ("Door", plan.rows->front().name);
    } else {
      EXPECT_FALSE(plan.rows.has_value());
      EXPECT_THAT(plan.error, HasSubstr(c.error));
    }
  }
}

TEST(ReadPlan, CrOnlyLineEndsCountLinesForErrors) {
  const PlanReadResult plan = ReadPlan(
      "mac,name,ip,mask,gateway\r00:1B:2C:00:00:01,Door,10.77.0.50,255.255.0.0,\r"
      "00:1B:2C:00:00:02,Door,10.77.0.5,255.255.0.300,\r");
  EXPECT_THAT(plan.error, HasSubstr("line 3: mask"));
}

// An endless source, as /dev/zero is, that counts what was taken from it.
class EndlessBuffer final : public std::streambuf {
 public:
  std::size_t handedOut = 0;

 protected:
  // The stream calls this when its buffer is used up. The whole chunk is made available and
  // counted at once, so handedOut runs ahead of what the reader has consumed by up to 4096 bytes.
  int_type underflow() override {
    chunk_.fill('a');
    setg(chunk_.data(), chunk_.data(), chunk_.data() + chunk_.size());
    handedOut += chunk_.size();
    return traits_type::to_int_type('a');
  }

 private:
  std::array<char, 4096> chunk_{};
};

TEST(ReadPlanText, RefusesWhatIsNoPlanReadingNoMoreThanTheLimit) {
  const std::string plan =
      "mac,name,ip,mask,gateway\n00:1B:2C:00:00:01,Door,10.77.0.50,255.255.0.0,\n";
  // The process id in the name keeps test processes running at the same time out of each other's
  // directory.
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("netlaro-plan-test-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  // The temporary stream is destroyed at the end of the statement, which flushes and closes the
  // file before ReadPlanText opens it. Binary mode keeps the bytes exactly as given.
  std::ofstream(dir / "plan.csv", std::ios::binary) << plan;
  // One byte more than the limit of 1000 passed below, while plan.csv, at 72 bytes, is well under
  // it.
  std::ofstream(dir / "large.csv", std::ios::binary) << std::string(1001, ',');
  std::istringstream noInput;
  struct Case {
    const char* why;
    std::string path;
    std::string_view error;  // empty: read whole
  };
  const Case cases[] = {
      {"a plan file", (dir / "plan.csv").string(), ""},
      {"a file just over the limit", (dir / "large.csv").string(), "larger than"},
      {"a directory", dir.string(), "is a directory, not a plan"},
      {"a device file", "/dev/zero", "is a device, not a plan"},
      {"a missing file", (dir / "none.csv").string(), "no such file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    const PlanTextResult text = ReadPlanText(c.path, noInput, 1000);
    if (c.error.empty()) {
      // The text comes back byte for byte; parsing it is left to ReadPlan.
      EXPECT_EQ(std::optional(plan), text.text);
    } else {
      EXPECT_FALSE(text.text.has_value());
      EXPECT_THAT(text.error, HasSubstr(c.error));
      EXPECT_EQ(std::string::npos, text.error.find('\n'));  // one line
    }
  }
  // The loop above uses EXPECT checks, which do not leave the test, so a failed case still reaches
  // this clean-up.
  std::filesystem::remove_all(dir);

  std::istringstream standardInput(plan);
  // The path "-" selects the stream argument in place of a file. The limit is left at its default
  // here.
  EXPECT_EQ(std::optional(plan), ReadPlanText("-", standardInput).text);

  EndlessBuffer endless;
  std::istream endlessInput(&endless);
  const PlanTextResult endlessText = ReadPlanText("-", endlessInput, 10000);
  EXPECT_THAT(endlessText.error, HasSubstr("larger than"));
  // With chunks of 4096, passing 10000 bytes takes three of them, 12288 in total. The bound of
  // 14096 admits those three but not a fourth, which would make 16384.
  EXPECT_LE(endless.handedOut, 10000u + 4096u);  // what the limit needs, and one chunk
}

}  // namespace
}  // namespace netlaro::cli

namespace netlaro::cli {
namespace {

// Whole sentences are compared, so a value put in the wrong place or a changed word fails in
// either language.
TEST(PlanRefusals, SaidInEitherLanguageWithTheirValuesPlaced) {
  struct Case {
    std::string_view plan;
    const char* english;
    const char* japanese;
  };
  const Case cases[] = {
      {"mac,name,ip,mask,gateway\n00:1B:2C:00:00:01,Door,10.77.0.500,255.255.0.0,\n",
       "line 2: ip '10.77.0.500' is not four numbers 0 to 255 joined by dots",
       "2 行目: ip '10.77.0.500' が 0 から 255 の数 4 つをドットでつないだ形ではありません"},
      {"mac,name,ip,mask,gateway\n\n00:1B:2C:00:00:01,Door,10.77.0.5\n",
       "line 3: 5 fields expected, found 3", "3 行目: フィールドは 5 個のはずですが、3 個あります"},
      {"MAC,Name,IP,Netmask,Gateway\n",
       "line 1: column 4 should be 'mask', not 'Netmask'; the header is mac,name,ip,mask,gateway",
       "1 行目: 4 列目は 'mask' のはずですが、'Netmask' になっています。1 行目は "
       "mac,name,ip,mask,gateway にしてください"},
      {"mac,name,ip,mask,gateway\n\"00:1B:2C:00:00:01,Door\n",
       "line 2: a quoted field is not closed",
       "2 行目: 引用符で囲まれたフィールドが閉じていません"},
      {"mac,name,ip,mask,gateway\n", "the plan has no rows", "計画に行がありません"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.english);
    // Without a language argument the message is in English.
    EXPECT_EQ(c.english, ReadPlan(c.plan).error);
    EXPECT_EQ(c.japanese, ReadPlan(c.plan, text::kJapanese).error);
  }

  std::istringstream noInput;
  EXPECT_EQ("/nonexistent/plan.csv: no such file",
            ReadPlanText("/nonexistent/plan.csv", noInput).error);
  // The language is the last parameter, so the size limit has to be spelled out to reach it.
  EXPECT_EQ("/nonexistent/plan.csv: ファイルがありません",
            ReadPlanText("/nonexistent/plan.csv", noInput, kPlanSizeLimit, text::kJapanese).error);
  EXPECT_EQ("/ はフォルダーです。計画ファイルを指定してください",
            ReadPlanText("/", noInput, kPlanSizeLimit, text::kJapanese).error);
  // 2097153 commas, one byte over the limit handed to ReadPlanStream below, so the refusal is for
  // size and not for content.
  std::istringstream large(std::string(2 * 1024 * 1024 + 1, ','));
  EXPECT_EQ("計画が 2 MB を超えています。計画がこれほど大きいことはありません",
            ReadPlanStream(large, 2 * 1024 * 1024, text::kJapanese).error);
}

}  // namespace
}  // namespace netlaro::cli
