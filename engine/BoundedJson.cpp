/*
 * Parses JSON text with a cap on how deeply containers may nest. The parser's events pass through
 * DepthLimit, which counts open containers and forwards to an inner handler: nlohmann's document
 * builder for parse(), the do-nothing NoDocument for accept(). Both go through run(), so they
 * apply the same limit and report errors alike.
 */
#include "engine/BoundedJson.h"

#include <exception>
#include <optional>

namespace engine {

namespace {

using json = nlohmann::json;

// Counts open containers and stops the parse at the limit; every event also goes to `Inner`
// (the document builder, or nothing when only checking).
template <class Inner>
class DepthLimit {
 public:
  explicit DepthLimit(Inner* inner) : inner_(inner) {}

  bool null() { return inner_->null(); }
  bool boolean(bool v) { return inner_->boolean(v); }
  bool number_integer(json::number_integer_t v) { return inner_->number_integer(v); }
  bool number_unsigned(json::number_unsigned_t v) { return inner_->number_unsigned(v); }
  bool number_float(json::number_float_t v, const json::string_t& s) {
    return inner_->number_float(v, s);
  }
  bool string(json::string_t& v) { return inner_->string(v); }
  bool binary(json::binary_t& v) { return inner_->binary(v); }
  bool key(json::string_t& v) { return inner_->key(v); }
  // open() runs first, so a container beyond the limit never reaches the inner handler; the false
  // result makes the parser stop there.
  bool start_object(std::size_t n) { return open() && inner_->start_object(n); }
  bool start_array(std::size_t n) { return open() && inner_->start_array(n); }
  bool end_object() {
    --depth_;
    return inner_->end_object();
  }
  bool end_array() {
    --depth_;
    return inner_->end_array();
  }
  // Syntax errors end here and are not forwarded, so the inner handler does not learn of them;
  // callers have to rely on the result of run().
  template <class Exception>
  bool parse_error(std::size_t, const std::string&, const Exception& e) {
    error = e.what();
    return false;
  }

  std::string error;

 private:
  // Depth counts containers open at the same time, not their total. With a limit of 2, [[],[]]
  // goes 1, 2, 1, 2, 1, 0 and passes, while the third bracket of [[[ stops the parse.
  bool open() {
    if (++depth_ <= BoundedJson::kMaxDepth) return true;
    error = BoundedJson::tooDeep();
    return false;
  }

  Inner* inner_;
  std::size_t depth_ = 0;
};

// Returning true tells the parser to carry on, so the whole text is checked without building a
// tree.
struct NoDocument {
  bool null() { return true; }
  bool boolean(bool) { return true; }
  bool number_integer(json::number_integer_t) { return true; }
  bool number_unsigned(json::number_unsigned_t) { return true; }
  bool number_float(json::number_float_t, const json::string_t&) { return true; }
  bool string(json::string_t&) { return true; }
  bool binary(json::binary_t&) { return true; }
  bool key(json::string_t&) { return true; }
  bool start_object(std::size_t) { return true; }
  bool start_array(std::size_t) { return true; }
  bool end_object() { return true; }
  bool end_array() { return true; }
};

// Returns true only if the whole text is one JSON value, since sax_parse by default rejects
// trailing content. `error` may be null and is written only on failure.
template <class Inner>
bool run(std::string_view text, Inner* inner, std::string* error) {
  DepthLimit<Inner> limit(inner);
  bool ok = false;
  try {
    ok = json::sax_parse(text, &limit);
  } catch (const std::exception& e) {
    // Memory running out while building.
    limit.error = e.what();
  }
  if (!ok && error) *error = limit.error.empty() ? "not JSON" : limit.error;
  return ok;
}

}  // namespace

std::string BoundedJson::tooDeep() {
  return "nested deeper than " + std::to_string(kMaxDepth) + " levels";
}

// Failure is returned as a discarded value, not null, because the text "null" is valid JSON and
// yields a null value. Callers test is_discarded().
json BoundedJson::parse(std::string_view text, std::string* error) {
  json out;
  {
    // The builder writes straight into `out`; false turns off its own throwing on parse errors.
    nlohmann::detail::json_sax_dom_parser<json> builder(out, false);
    if (run(text, &builder, error) && !builder.is_errored()) return out;
  }
  // What was built before the parse stopped is at most kMaxDepth deep: safe to drop.
  return json(json::value_t::discarded);
}

bool BoundedJson::accept(std::string_view text, std::string* error) {
  NoDocument none;
  return run(text, &none, error);
}

}  // namespace engine
