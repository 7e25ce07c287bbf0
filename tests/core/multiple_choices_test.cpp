/*
 * Tests the multiple-choice sets that back command-line options, along with the global option
 * registry. A set is made by create and filled by add_choice with an identifier, priority, value
 * and description. best is the highest-priority entry, and get_choice returns the current value.
 * set_choice and arg_parser select by exact identifier. arg_spec turns a set into a --name option
 * that calls arg_parser. The registry is process-wide, so option tests count entries relative to
 * what is already there.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "core/formula.hpp"
#include "core/multiple_choices.hpp"
#include "core/trevolin_options.hpp"
#include "tests/core/debug_print.hpp"

using namespace Multiple_choices;

namespace {

// Identifiers in the order listing gives. The expectations below pin this order down, and it is
// neither registration order nor priority order.
std::vector<std::string> listed_identifiers(const choice_base<int>& base) {
  std::vector<std::string> identifiers;
  for (const choice<int>* entry : listing(base)) identifiers.push_back(entry->identifier);
  return identifiers;
}

// The text that arg_parser rejects an identifier with, or "" when it accepts it.
std::string rejection(choice_base<int>& base, const std::string& identifier) {
  // arg_parser also selects the identifier when it accepts it.
  try {
    arg_parser(base, identifier);
  } catch (const Trevolin_options::Bad_argument& e) {
    return e.what();
  }
  return "";
}

// One set to register: its name, its choices, the listing order expected and the identifier
// expected as default.
struct Registration {
  std::string set;
  std::vector<std::pair<std::string, int>> choices;  // in order of registration, with priorities
  std::vector<std::string> listing;
  std::string default_identifier;
};

}  // namespace

TEST(MultipleChoices, BucketOfAnIdentifier) {
  EXPECT_EQ(identifier_bucket("math"), 6u);  // hash 784956
  EXPECT_EQ(identifier_bucket(""), 0u);
  // Bytes above 127 count as unsigned: 200 % 10.
  EXPECT_EQ(identifier_bucket(std::string(1, static_cast<char>(200))), 0u);
  // Bytes 200 and 201 land in neighbouring buckets.
  EXPECT_EQ(identifier_bucket(std::string(1, static_cast<char>(201))), 1u);
}

TEST(MultipleChoices, SystemRegistrationsListAndDefault) {
  const std::vector<Registration> registrations = {
      {"output-syntax", {{"math", 20}, {"lira", 10}, {"redlog", 5}}, {"lira", "math", "redlog"}, "math"},
      {"polyhedra", {{"apron-polka", 20}}, {"apron-polka"}, "apron-polka"},
      {"minimize", {{"none", 0}, {"sequential", 20}, {"divide", 10}}, {"sequential", "none", "divide"}, "sequential"},
      {"sort-atoms",
       {{"none", 40}, {"small-first", 30}, {"large-first", 20}, {"shuffle", 0}},
       {"shuffle", "none", "large-first", "small-first"},
       "none"},
      {"input-syntax", {{"math", 20}, {"lira", 10}, {"smtlib", 5}}, {"lira", "math", "smtlib"}, "math"},
      {"action",
       {{"qelim-fr", 10}, {"qelim-lw", 0}, {"qelim-q", 20}, {"qelim-q2", 0}, {"none", 0}},
       {"qelim-lw", "qelim-fr", "none", "qelim-q", "qelim-q2"},
       "qelim-q"},
  };
  for (const Registration& r : registrations) {
    auto base = create<int>(r.set, "doc");
    for (std::size_t i = 0; i < r.choices.size(); ++i)
      add_choice(*base, r.choices[i].first, r.choices[i].second, static_cast<int>(i), "d");
    EXPECT_EQ(listed_identifiers(*base), r.listing) << r.set;
    ASSERT_TRUE(base->best) << r.set;
    EXPECT_EQ(base->best->identifier, r.default_identifier) << r.set;
    // With nothing selected, the current value is the best entry's.
    EXPECT_EQ(get_choice(*base), base->best->value) << r.set;
  }
}

TEST(MultipleChoices, EqualPrioritiesPickTheLastIdentifierWhateverTheOrder) {
  for (bool a_first : {true, false}) {
    auto base = create<int>("s", "doc");
    if (a_first) add_choice(*base, "a", 5, 1, "A");
    add_choice(*base, "b", 5, 2, "B");
    if (!a_first) add_choice(*base, "a", 5, 1, "A");
    // On a priority tie, b wins whichever was registered first.
    EXPECT_EQ(base->best->identifier, "b");
    EXPECT_EQ(get_choice(*base), 2);
  }
}

TEST(MultipleChoices, HigherPriorityAddedLaterWinsLowerDoesNot) {
  auto base = create<int>("s", "doc");
  add_choice(*base, "low", 1, 1, "");
  add_choice(*base, "high", 9, 2, "");
  add_choice(*base, "zzz", 3, 3, "");
  // zzz, added last with a lower priority, does not displace high.
  EXPECT_EQ(base->best->identifier, "high");
  EXPECT_EQ(base->best->priority, 9);
  EXPECT_EQ(get_choice(*base), 2);
}

TEST(MultipleChoices, SetChoiceChangesCurrentNotBest) {
  auto base = create<int>("minimize", "doc");
  add_choice(*base, "none", 0, 0, "");
  add_choice(*base, "sequential", 20, 1, "");
  add_choice(*base, "divide", 10, 2, "");
  set_choice(*base, "none");
  EXPECT_EQ(get_choice(*base), 0);
  // Selecting does not change best, which stays the highest-priority entry.
  EXPECT_EQ(base->best->identifier, "sequential");
  set_choice(*base, "divide");
  EXPECT_EQ(get_choice(*base), 2);
  // A better choice added after a selection overrides it.
  add_choice(*base, "best", 30, 3, "");
  EXPECT_EQ(get_choice(*base), 3);
}

TEST(MultipleChoices, IdentifiersAreMatchedExactly) {
  auto base = create<int>("s", "doc");
  add_choice(*base, "math", 20, 1, "");
  // Matching is case-sensitive and takes no prefixes. After a failed set_choice, the current value
  // is unchanged.
  EXPECT_THROW(set_choice(*base, "Math"), Unavailable);
  EXPECT_THROW(set_choice(*base, "mat"), Unavailable);
  EXPECT_EQ(get_choice(*base), 1);
}

TEST(MultipleChoices, DuplicateIdentifierFailsAndChangesNothing) {
  auto base = create<int>("polyhedra", "doc");
  add_choice(*base, "apron-polka", 20, 1, "first");
  try {
    add_choice(*base, "apron-polka", 99, 2, "second");
    FAIL() << "no failure";
  } catch (const Failure& e) {
    EXPECT_EQ(e.text(), "multiple identifier 'apron-polka' in multiple choice base 'polyhedra'");
  }
  // The failed add changed neither the value, the priority nor the listing.
  EXPECT_EQ(get_choice(*base), 1);
  EXPECT_EQ(base->best->priority, 20);
  ASSERT_EQ(listing(*base).size(), 1u);
  EXPECT_EQ(listing(*base)[0]->description, "first");
}

TEST(MultipleChoices, EmptySetHasNoCurrentChoice) {
  auto base = create<int>("polyhedra", "doc");
  // An empty set has no best entry.
  EXPECT_FALSE(base->best);
  try {
    get_choice(*base);
    FAIL() << "no failure";
  } catch (const Failure& e) {
    EXPECT_EQ(e.text(), "no module available for 'polyhedra'");
  }
}

TEST(MultipleChoices, UnknownIdentifierIsRejectedWithTheListing) {
  auto base = create<int>("output-syntax", "Set output syntax");
  add_choice(*base, "math", 20, 1, "Mathematica syntax");
  add_choice(*base, "lira", 10, 2, "LIRA syntax");
  add_choice(*base, "redlog", 5, 3, "Redlog syntax");
  set_choice(*base, "lira");
  // The message lists "identifier: description" lines in listing order, with no trailing newline.
  EXPECT_EQ(rejection(*base, "latex"),
            "Choice 'latex' is unavailable for 'output-syntax'\n"
            "Available choices are:\n"
            "lira: LIRA syntax\n"
            "math: Mathematica syntax\n"
            "redlog: Redlog syntax");
  EXPECT_EQ(get_choice(*base), 2);  // the previous selection stands
  EXPECT_EQ(rejection(*base, "redlog"), "");
  // Accepting an identifier also makes it current.
  EXPECT_EQ(get_choice(*base), 3);
}

TEST(MultipleChoices, ArgSpecIsTheSetsOption) {
  auto base = create<int>("minimize", "Minimization method");
  add_choice(*base, "sequential", 20, 1, "");
  add_choice(*base, "none", 0, 0, "");
  Trevolin_options::option_entry entry = arg_spec(base);
  // The key is "--" followed by the set name, and the doc is the one given to create.
  EXPECT_EQ(entry.key, "--minimize");
  EXPECT_EQ(entry.doc, "Minimization method");
  auto* argument = std::get_if<Trevolin_options::String_argument>(&entry.kind);
  ASSERT_NE(argument, nullptr);
  argument->handler("none");
  argument->handler("sequential");  // given twice, the last identifier holds
  EXPECT_EQ(get_choice(*base), 1);
  // An unknown identifier propagates as Bad_argument out of the handler.
  EXPECT_THROW(argument->handler("nothing"), Trevolin_options::Bad_argument);
}

TEST(TrevolinOptions, BoolOptionPutsTheNoFormFirst) {
  bool setting = false;
  // The registry is shared by all tests in the process, so sizes are counted from here.
  std::size_t before = Trevolin_options::options().size();
  Trevolin_options::add_option({"--older", Trevolin_options::Set_flag{&setting}, "older"});
  Trevolin_options::add_bool_option("x", setting, "the x setting");
  const auto& options = Trevolin_options::options();
  ASSERT_EQ(options.size(), before + 3);
  EXPECT_EQ(options[0].key, "--no-x");
  EXPECT_EQ(options[0].doc, "unset: the x setting");
  EXPECT_EQ(options[1].key, "--x");
  EXPECT_EQ(options[1].doc, "set: the x setting");
  // --older, registered just before, now sits behind both new entries, so they go ahead of it.
  EXPECT_EQ(options[2].key, "--older");
  auto* clear = std::get_if<Trevolin_options::Clear_flag>(&options[0].kind);
  auto* set = std::get_if<Trevolin_options::Set_flag>(&options[1].kind);
  ASSERT_TRUE(clear && set);
  EXPECT_EQ(clear->setting, &setting);
  EXPECT_EQ(set->setting, &setting);
}

TEST(FormulaInit, RegistersTheOutputSyntaxOption) {
  Formula::init();
  Formula::init();  // a second start-up registers nothing more
  int registered = 0;
  for (const auto& entry : Trevolin_options::options())
    if (entry.key == "--output-syntax") {
      ++registered;
      EXPECT_EQ(entry.doc, "Set output syntax");
    }
  EXPECT_EQ(registered, 1);
  // init leaves exactly one --output-syntax entry and exposes the set under that name.
  EXPECT_EQ(Formula::output_syntax().name, "output-syntax");
  EXPECT_TRUE(Formula::source_formula::True().is_true());
  EXPECT_TRUE(Formula::source_formula::False().is_false());
}
