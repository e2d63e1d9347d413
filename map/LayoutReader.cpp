#include "map/LayoutReader.h"

#include <exception>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/BoundedJson.h"
#include "map/MapError.h"

namespace {

using Kind = LayoutReader::Kind;
using Slot = LayoutReader::Slot;

bool isArrayKind(Kind kind) { return kind != Kind::Text && kind != Kind::CheckedText; }

// The parser's events, kept as the listed members need them. Depth 1 is inside the top-level
// object: a key there names a member, and the value that follows is the member's; depth 2,
// while a member's array is open, holds its items. Everything else is skipped.
class Reading {
 public:
  using json = nlohmann::json;

  explicit Reading(std::vector<Slot>& slots) : slots_(slots) {}

  bool null() {
    if (depth_ == 1 && member_) {
      member_->reset();  // null reads as absent
      member_ = nullptr;
    } else if (inItems()) {
      member_->wrongType = true;
    }
    return true;
  }
  bool boolean(bool) { return notAString(); }
  bool number_integer(json::number_integer_t) { return notAString(); }
  bool number_unsigned(json::number_unsigned_t) { return notAString(); }
  bool number_float(json::number_float_t, const json::string_t&) { return notAString(); }
  bool binary(json::binary_t&) { return notAString(); }

  bool string(json::string_t& value) {
    if (depth_ == 1 && member_) {
      if (isArrayKind(member_->member.kind)) {
        member_->wrongType = true;
      } else if (member_->member.kind == Kind::Text) {
        member_->text = value;
      }
      member_ = nullptr;
    } else if (inItems() && !member_->wrongType) {
      if (member_->member.kind == Kind::Texts) {
        member_->texts.push_back(value);
      } else if (member_->member.kind == Kind::Indices) {
        member_->indices.add(value);
      }
    }
    return true;
  }

  bool start_object(std::size_t) {
    if (!deeper()) return false;
    if (depth_ == 0) topIsObject = true;
    containerValue(false);
    ++depth_;
    return true;
  }
  bool end_object() {
    --depth_;
    return true;
  }
  bool key(json::string_t& name) {
    if (depth_ != 1 || !topIsObject) return true;
    member_ = nullptr;
    for (Slot& s : slots_)
      if (name == s.member.name) member_ = &s;
    if (member_) member_->reset();  // a later occurrence replaces an earlier one
    return true;
  }
  bool start_array(std::size_t) {
    if (!deeper()) return false;
    containerValue(true);
    ++depth_;
    return true;
  }
  bool end_array() {
    --depth_;
    if (depth_ == 1 && items_) {
      items_ = false;
      member_ = nullptr;
    }
    return true;
  }

  template <class Exception>
  bool parse_error(std::size_t, const std::string&, const Exception& e) {
    error = e.what();
    return false;
  }

  bool topIsObject = false;
  std::string error;

 private:
  bool inItems() const { return depth_ == 2 && items_; }

  // Layouts are as bounded as every other JSON the host reads, so a hostile one stops here.
  bool deeper() {
    if (depth_ < engine::BoundedJson::kMaxDepth) return true;
    error = engine::BoundedJson::tooDeep();
    return false;
  }

  // A value that is not a string: wrong for any listed member or item.
  bool notAString() {
    if (depth_ == 1 && member_) {
      member_->wrongType = true;
      member_ = nullptr;
    } else if (inItems()) {
      member_->wrongType = true;
    }
    return true;
  }

  // An object or array starting at the current depth.
  void containerValue(bool array) {
    if (depth_ == 1 && member_) {
      if (array && isArrayKind(member_->member.kind)) {
        items_ = true;  // member_ stays: its items follow
        return;
      }
      member_->wrongType = true;
      member_ = nullptr;
    } else if (inItems()) {
      member_->wrongType = true;
    }
  }

  std::vector<Slot>& slots_;
  std::size_t depth_ = 0;
  Slot* member_ = nullptr;  // the listed member whose value, or whose items, come next
  bool items_ = false;      // member_'s array is open
};

}  // namespace

void LayoutReader::Slot::reset() {
  wrongType = false;
  text.clear();
  texts.clear();
  indices.clear();
}

LayoutReader::LayoutReader(std::string_view text, std::span<const Member> members) {
  slots_.reserve(members.size());
  for (const Member& m : members) slots_.push_back(Slot{m, false, {}, {}, {}});
  Reading reading(slots_);
  bool parsed = false;
  try {
    parsed = nlohmann::json::sax_parse(text, &reading);
  } catch (const std::exception& e) {
    // Memory running out, as a parse that builds the document would report it.
    reading.error = e.what();
  }
  if (!parsed) MapError::raise(MapError::Kind::Json, "map layout: not JSON: " + reading.error);
  if (!reading.topIsObject)
    MapError::raise(MapError::Kind::Json, "map layout: the top level is not a JSON object");
  for (const Slot& s : slots_) {
    if (!s.wrongType) continue;
    MapError::raise(
        MapError::Kind::Json,
        std::string("map layout: member ") + s.member.name +
            (isArrayKind(s.member.kind) ? " is not an array of strings" : " is not a string"));
  }
}

const LayoutReader::Slot& LayoutReader::slot(std::string_view member, Kind kind) const {
  for (const Slot& s : slots_)
    if (member == s.member.name && s.member.kind == kind) return s;
  throw std::logic_error("layout reader: member " + std::string(member) +
                         " was not asked for as read");
}

const std::string& LayoutReader::text(std::string_view member) const {
  return slot(member, Kind::Text).text;
}

const std::vector<std::string>& LayoutReader::texts(std::string_view member) const {
  return slot(member, Kind::Texts).texts;
}

const LayoutIndices& LayoutReader::indices(std::string_view member) const {
  return slot(member, Kind::Indices).indices;
}
