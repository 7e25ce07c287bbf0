#pragma once
// Building blocks of the structural order, the total order by which operand lists
// are sorted: lists element by element with a proper prefix first, names byte by
// byte as unsigned values, integers by value. Every comparison returns -1, 0 or 1.

#include <string>
#include <vector>

namespace Formula {

inline int compare_ints(long a, long b) { return (a > b) - (a < b); }

inline int compare_names(const std::string& a, const std::string& b) {
  int c = a.compare(b);  // char_traits<char> compares bytes as unsigned values
  return (c > 0) - (c < 0);
}

template <class T, class Compare>
int compare_lists(const std::vector<T>& a, const std::vector<T>& b, Compare compare_elements) {
  std::size_t n = a.size() < b.size() ? a.size() : b.size();
  for (std::size_t i = 0; i < n; ++i)
    if (int c = compare_elements(a[i], b[i])) return c;
  return compare_ints(static_cast<long>(a.size()), static_cast<long>(b.size()));
}

inline int compare_name_lists(const std::vector<std::string>& a, const std::vector<std::string>& b) {
  return compare_lists(a, b, compare_names);
}

}  // namespace Formula
