/*
 * Writes a Markdown reference of the registered scene components, and separately lists the fields
 * whose JSON form is not described. Both functions walk the component registry by type name; the
 * reference also seeks a matching script class for each type and takes its descriptions from
 * there. The text "JSON value" ties the two together: it is printed for a field without a form,
 * and counts as no form in the list.
 */
#include "app/SceneReference.h"

#include <sstream>

#include "engine/ComponentRegistry.h"

namespace {

constexpr const char* kNoForm = "JSON value";

// The published class a component type is known by in scripts: the same name, or a full name
// ending in it ("Engine.UI.Image" for "Image").
const script::ClassInfo* scriptClass(const script::Registry& r, const std::string& type) {
  // An exact match returns at once, while the first suffix match is only remembered, so
  // "Engine.UI.Image" cannot hide a later class named just "Image". The character before the
  // suffix must be a dot, which keeps "RawImage" from matching "Image"; requiring a longer name
  // first keeps that index in range.
  const script::ClassInfo* suffix = nullptr;
  for (const script::ClassInfo* c : r.classes()) {
    if (!c->global) continue;
    if (c->fullName == type) return c;
    const std::string& n = c->fullName;
    if (!suffix && n.size() > type.size() &&
        n.compare(n.size() - type.size(), type.size(), type) == 0 &&
        n[n.size() - type.size() - 1] == '.')
      suffix = c;
  }
  return suffix;
}

// The member's description in the class or its bases.
std::string memberDoc(const script::ClassInfo* c, const std::string& name, int depth = 0) {
  // The depth bound ends the walk even if the bases form a cycle. A null class, as for a component
  // unknown to scripts, simply has no description.
  if (!c || depth > 16) return {};
  for (const script::FieldDoc& f : c->fields)
    if (f.name == name && !f.doc.text.empty()) return f.doc.text;
  // The class's own text wins; otherwise the bases are searched in order, each with its own bases
  // before the next.
  for (const auto& base : c->bases)
    if (std::string d = memberDoc(base.info, name, depth + 1); !d.empty()) return d;
  return {};
}

}  // namespace

std::string sceneReference(const script::Registry& registry) {
  const auto& components = engine::ComponentRegistry::instance();
  std::ostringstream os;
  os << "# Scene and template components\n\n"
        "A component entry is {\"type\": NAME, \"enabled\": true, \"fields\": {...}}. NAME is the\n"
        "name below or the script class's full name. {\"$ref\": \"Root/Child\"} names an object\n"
        "of the same file by its path of names from a root object; {\"$asset\": NAME} names an\n"
        "asset of the bundle the file came from (or of its dependencies).\n";
  for (const std::string& name : components.typeNames()) {
    const engine::ComponentType* type = components.find(name);
    if (!type) continue;
    const script::ClassInfo* c = scriptClass(registry, name);
    os << "\n## " << name << "\n";
    if (c) {
      os << "\nScripts: `" << c->fullName << "`";
      if (!c->doc.text.empty()) os << " — " << c->doc.text;
      os << "\n";
    }
    if (type->fields.empty()) {
      os << "\nNo fields.\n";
      continue;
    }
    os << "\n";
    for (const auto& [field, set] : type->fields) {
      auto form = type->fieldForms.find(field);
      os << "- `" << field << "`: `" << (form == type->fieldForms.end() ? kNoForm : form->second)
         << "`";
      if (std::string doc = memberDoc(c, field); !doc.empty()) os << " — " << doc;
      os << "\n";
    }
  }
  return os.str();
}

std::vector<std::string> undocumentedSceneFields() {
  const auto& components = engine::ComponentRegistry::instance();
  std::vector<std::string> out;
  for (const std::string& name : components.typeNames()) {
    const engine::ComponentType* type = components.find(name);
    if (!type) continue;
    for (const auto& [field, set] : type->fields) {
      auto form = type->fieldForms.find(field);
      // An empty form counts as missing too, although sceneReference prints it as it stands.
      if (form == type->fieldForms.end() || form->second.empty() || form->second == kNoForm)
        out.push_back(name + "." + field + ": no form");
    }
  }
  return out;
}
