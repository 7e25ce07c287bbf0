#pragma once
// Named multiple-choice settings: a table of alternatives that modules add at
// start-up, a default picked by priority, a current value that the command line
// can change, and the option that selects an alternative by its identifier.

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/errors.hpp"
#include "core/trevolin_options.hpp"

namespace Multiple_choices {

// An identifier that names no choice of a set.
class Unavailable : public Named_error {
 public:
  Unavailable() : Named_error("Multiple_choices.Unavailable") {}
};

// The table has a fixed number of buckets; an identifier's bucket decides where
// it is listed when the choices are shown.
constexpr std::size_t bucket_count = 10;
std::size_t identifier_bucket(const std::string& identifier);

template <class Value>
struct choice {
  std::string identifier;
  std::string description;
  Value value;
};

template <class Value>
struct ranked_choice {
  int priority;
  std::string identifier;
  Value value;
};

template <class Value>
struct choice_base {
  std::string name;  // without dashes
  std::string doc;
  // Within a bucket the most recently added choice comes first.
  std::array<std::vector<choice<Value>>, bucket_count> choices;
  std::optional<ranked_choice<Value>> best;
  std::optional<Value> current;
};

template <class Value>
using choice_set = std::shared_ptr<choice_base<Value>>;

template <class Value>
choice_set<Value> create(const std::string& name, const std::string& doc) {
  auto base = std::make_shared<choice_base<Value>>();
  base->name = name;
  base->doc = doc;
  return base;
}

// The choices in listing order: bucket by bucket, newest first within a bucket.
template <class Value>
std::vector<const choice<Value>*> listing(const choice_base<Value>& base) {
  std::vector<const choice<Value>*> listed;
  for (const auto& bucket : base.choices)
    for (const auto& entry : bucket) listed.push_back(&entry);
  return listed;
}

template <class Value>
const choice<Value>* find(const choice_base<Value>& base, const std::string& identifier) {
  for (const auto& entry : base.choices[identifier_bucket(identifier)])
    if (entry.identifier == identifier) return &entry;
  return nullptr;
}

// Adds a choice. The choice with the greatest (priority, identifier) pair becomes
// the default and the current value.
template <class Value>
void add_choice(choice_base<Value>& base, const std::string& identifier, int priority, Value value,
                const std::string& description) {
  if (find(base, identifier))
    throw Failure("multiple identifier '" + identifier + "' in multiple choice base '" + base.name + "'");
  const auto& best = base.best;
  if (!best || priority > best->priority || (priority == best->priority && best->identifier <= identifier)) {
    base.best = ranked_choice<Value>{priority, identifier, value};
    base.current = value;
  }
  auto& bucket = base.choices[identifier_bucket(identifier)];
  bucket.insert(bucket.begin(), choice<Value>{identifier, description, std::move(value)});
}

template <class Value>
void set_choice(choice_base<Value>& base, const std::string& identifier) {
  const choice<Value>* entry = find(base, identifier);
  if (!entry) throw Unavailable();
  base.current = entry->value;
}

template <class Value>
const Value& get_choice(const choice_base<Value>& base) {
  if (!base.current) throw Failure("no module available for '" + base.name + "'");
  return *base.current;
}

// The handler of the set's option: selects the identifier, or rejects it with a
// text that lists the available choices.
template <class Value>
void arg_parser(choice_base<Value>& base, const std::string& identifier) {
  try {
    set_choice(base, identifier);
  } catch (const Unavailable&) {
    std::string text = "Choice '" + identifier + "' is unavailable for '" + base.name + "'\nAvailable choices are:";
    for (const choice<Value>* entry : listing(base)) text += "\n" + entry->identifier + ": " + entry->description;
    throw Trevolin_options::Bad_argument(text);
  }
}

template <class Value>
Trevolin_options::option_entry arg_spec(const choice_set<Value>& base) {
  return {"--" + base->name,
          Trevolin_options::String_argument{[base](const std::string& identifier) { arg_parser(*base, identifier); }},
          base->doc};
}

void init();

}  // namespace Multiple_choices
