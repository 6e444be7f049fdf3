// Helpers on C++ names and parameter lists shared by the parser's steps and
// its statement store: qualifiers, template arguments and the comparable
// form of a parameter list.
#pragma once

#include <string>
#include <string_view>

namespace corvanta::browser {

// Position of the "::" that ends the qualifier of `name` ("A::B::f" -> 4),
// ignoring "::" inside template arguments and in an operator's symbol; npos
// when the name is not qualified.
std::size_t qualifier_end(std::string_view name);

// "A<T>" -> "A".
std::string_view strip_template_args(std::string_view name);

// The last part of a qualified name without template arguments:
// "ns::Base<T>" -> "Base".
std::string_view unqualified(std::string_view name);

// The key under which classes are found by name: unqualified, lower-cased.
std::string class_key(std::string_view name);

// A parameter group reduced to what tells overloads apart: no parameter
// names, default values or blanks that carry no meaning; "(void)" is "()".
std::string args_signature(std::string_view args);

// True for a word that reads like a macro: upper-case letters, digits and
// underscores with at least one letter.
bool looks_like_macro(std::string_view word);

} // namespace corvanta::browser
