#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "map/LayoutIndices.h"

// Reads the members of a layout file: one JSON object whose members are strings or arrays of
// strings. The text is parsed once, without building a document: each listed member is kept
// as its kind says and the rest is skipped. A member given twice counts as its last
// occurrence; a missing (or null) one reads as empty. Text that is not JSON, a top level that
// is not an object, and then the first listed member (in the order given) of another type
// raise MapError(Json) before anything is used.
class LayoutReader {
 public:
  enum class Kind {
    Text,          // a string, kept
    Texts,         // an array of strings, kept
    Indices,       // an array of strings read as cell indices (LayoutIndices)
    CheckedText,   // a string, only checked
    CheckedTexts,  // an array of strings, only checked
  };
  struct Member {
    const char* name;
    Kind kind;
  };

  // A member with how a whole record reads it and how a grid map does.
  struct MemberUse {
    const char* name;
    Kind record, grid;
  };
  // The members of `uses` with their record kinds, or with their grid kinds.
  template <std::size_t N>
  static std::array<Member, N> membersOf(const std::array<MemberUse, N>& uses, bool forGrid) {
    std::array<Member, N> out{};
    for (std::size_t i = 0; i < N; ++i)
      out[i] = {uses[i].name, forGrid ? uses[i].grid : uses[i].record};
    return out;
  }

  LayoutReader(std::string_view text, std::span<const Member> members);

  // The member's value; the member must be listed with that kind.
  const std::string& text(std::string_view member) const;
  const std::vector<std::string>& texts(std::string_view member) const;
  const LayoutIndices& indices(std::string_view member) const;

  // What the parse keeps of a listed member.
  struct Slot {
    Member member;
    bool wrongType = false;
    std::string text;
    std::vector<std::string> texts;
    LayoutIndices indices;

    void reset();
  };

 private:
  const Slot& slot(std::string_view member, Kind kind) const;

  std::vector<Slot> slots_;
};
