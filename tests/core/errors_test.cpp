/*
 * Checks the exact text that write_fatal_report produces for an Error. The report is "Fatal error:
 * exception ", then the error's name with any module prefix, then an optional parenthesised
 * argument list, then a newline. Text arguments go through Error::quoted, which escapes quotes,
 * backslashes and the common control characters and writes every other non-printable byte as a
 * three-digit decimal code. The part after the prefix is cut to 255 characters.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "core/errors.hpp"
#include "core/formula.hpp"

namespace {

// Collects the report in a string stream so that each test compares the exact bytes, including the
// final newline.
std::string fatal_report(const Error& error) {
  std::ostringstream err;
  write_fatal_report(err, error);
  return err.str();
}

}  // namespace

TEST(FatalReport, NamedErrorsWithoutValues) {
  struct Case {
    Error error;
    std::string line;
  };
  // Errors that carry no value print only their name, without parentheses.
  for (const Case& k : std::vector<Case>{
           {Formula::Nonlinear(), "Fatal error: exception Formula.Nonlinear\n"},
           {Formula::Not_a_constant(), "Fatal error: exception Formula.Not_a_constant\n"},
           {Formula::Quantified(), "Fatal error: exception Formula.Quantified\n"},
           {Multiple_choices::Unavailable(), "Fatal error: exception Multiple_choices.Unavailable\n"},
           {Division_by_zero(), "Fatal error: exception Division_by_zero\n"},
           {Not_found(), "Fatal error: exception Not_found\n"},
       })
    EXPECT_EQ(fatal_report(k.error), k.line);
}

TEST(FatalReport, TextValuesAreQuotedAndEscaped) {
  EXPECT_EQ(fatal_report(Failure("xor in nnf")), "Fatal error: exception Failure(\"xor in nnf\")\n");
  EXPECT_EQ(fatal_report(Sys_error("nofile: No such file or directory")),
            "Fatal error: exception Sys_error(\"nofile: No such file or directory\")\n");
  EXPECT_EQ(fatal_report(Invalid_argument("index out of bounds")),
            "Fatal error: exception Invalid_argument(\"index out of bounds\")\n");
  // Arguments are already-rendered strings joined by ", ". The "1" is written as it is, and only
  // text that went through quoted gets quote marks.
  EXPECT_EQ(fatal_report(Error("E", {"1", Error::quoted("a")})), "Fatal error: exception E(1, \"a\")\n");

  struct Case {
    std::string text, rendered;
  };
  // Bytes 127 and above are escaped as decimal codes too, while printable ASCII characters such as
  // ~ and space pass through unchanged.
  for (const Case& k : std::vector<Case>{
           {"back\\slash", "\"back\\\\slash\""},
           {"say \"hi\"", "\"say \\\"hi\\\"\""},
           {"a\nb\tc\rd\be", "\"a\\nb\\tc\\rd\\be\""},
           {std::string("\0\x01\x1f", 3), "\"\\000\\001\\031\""},
           {"\x7f\x80\xff~ ", "\"\\127\\128\\255~ \""},
           {"", "\"\""},
       })
    EXPECT_EQ(Error::quoted(k.text), k.rendered);
}

TEST(FatalReport, CutTo255Characters) {
  const std::string prefix = "Fatal error: exception ";
  std::string long_text(300, 'x');
  std::string report = fatal_report(Failure(long_text));
  // The 255 characters are Failure(" (9 characters) followed by 246 x's. The closing quote and
  // parenthesis fall past the cut, and the newline is added after it.
  ASSERT_EQ(report.size(), prefix.size() + 255 + 1);
  EXPECT_EQ(report, prefix + "Failure(\"" + std::string(255 - 9, 'x') + "\n");

  // The cut counts the escaped text, and may fall inside an escape.
  std::string expected = "Failure(\"a";
  for (int i = 0; i < 122; ++i) expected += "\\n";
  // "a" followed by 200 newlines escapes to 401 characters. Failure(" is 9, "a" is 1, and 122
  // escapes make 244, which totals 254. The 255th character is therefore the backslash that starts
  // the 123rd escape.
  EXPECT_EQ(Failure("a" + std::string(200, '\n')).report(), expected + "\\");

  // Exactly 255 characters stay whole.
  std::string fits(255 - 11, 'y');
  // Failure(" is 9 characters, plus 244 y's, plus the closing ") is 2, which makes exactly 255, so
  // nothing is cut. text() still returns the raw argument, not the escaped one.
  EXPECT_EQ(Failure(fits).report(), "Failure(\"" + fits + "\")");
  EXPECT_EQ(Failure(fits).text(), fits);
}
