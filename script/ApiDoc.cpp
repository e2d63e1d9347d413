#include "script/ApiDoc.h"

#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace script {

namespace {

// A callback parameter is documented with its own parameters' names: "callback(transform, index)".
std::string paramName(const FunctionDoc& f, std::size_t i) {
  if (i < f.doc.params.size() && !f.doc.params[i].empty())
    return f.doc.params[i].substr(0, f.doc.params[i].find('('));
  std::string name = "a";
  name += std::to_string(i + 1);
  return name;
}

// The names in "callback(transform, index)", in order; empty without parentheses.
std::vector<std::string> callbackNames(const FunctionDoc& f, std::size_t i) {
  std::vector<std::string> out;
  if (i >= f.doc.params.size()) return out;
  const std::string& doc = f.doc.params[i];
  const auto open = doc.find('(');
  if (open == std::string::npos) return out;
  std::string name;
  for (std::size_t k = open + 1; k < doc.size() && doc[k] != ')'; ++k) {
    if (doc[k] == ',') {
      out.push_back(name);
      name.clear();
    } else if (doc[k] != ' ') {
      name += doc[k];
    }
  }
  if (!name.empty() || !out.empty()) out.push_back(name);
  return out;
}

// How many parameters the callback type "fun(a1: ..., a2: ...)" takes at its top level.
std::size_t callbackArity(const std::string& type) {
  if (type.rfind("fun(", 0) != 0 || type.rfind("fun()", 0) == 0) return 0;
  std::size_t n = 1;
  int depth = 0;
  for (std::size_t k = 4; k < type.size(); ++k) {
    if (type[k] == '(' || type[k] == '<') ++depth;
    if (type[k] == ')' || type[k] == '>') {
      if (depth == 0) break;
      --depth;
    }
    if (type[k] == ',' && depth == 0) ++n;
  }
  return n;
}

// The parameter's type, with a callback's generated names a1, a2, ... replaced by its
// documented ones.
std::string paramType(const Registry& r, const FunctionDoc& f, std::size_t i) {
  std::string type = f.params[i](r);
  const auto names = callbackNames(f, i);
  if (names.size() != callbackArity(type)) return type;
  std::size_t from = 4;
  for (std::size_t k = 0; k < names.size(); ++k) {
    const std::string placeholder = "a" + std::to_string(k + 1) + ": ";
    const auto at = type.find(placeholder, from);
    if (at == std::string::npos) break;
    type.replace(at, placeholder.size() - 2, names[k]);
    from = at + names[k].size();
  }
  return type;
}

std::string paramList(const Registry& r, const FunctionDoc& f) {
  std::string out;
  for (std::size_t i = 0; i < f.params.size(); ++i) {
    if (i) out += ", ";
    out += paramName(f, i) + ": " + paramType(r, f, i);
  }
  return out;
}

std::string resultList(const Registry& r, const FunctionDoc& f) {
  std::string out;
  for (std::size_t i = 0; i < f.results.size(); ++i) {
    if (i) out += ", ";
    out += f.results[i](r);
  }
  return out;
}

std::string signature(const Registry& r, const std::string& callee, const FunctionDoc& f) {
  std::string out = "`" + callee + "(" + paramList(r, f) + ")";
  std::string res = resultList(r, f);
  // A function without results gets no arrow.
  if (!res.empty()) out += " -> " + res;
  out += "`";
  if (!f.doc.text.empty()) out += " — " + f.doc.text;
  return out;
}

void functionSection(std::ostringstream& os, const Registry& r, const char* title,
                     const std::string& prefix, const std::vector<FunctionDoc>& list) {
  // Leaves before the title is written, so a class without such members shows no empty heading.
  if (list.empty()) return;
  os << "\n### " << title << "\n\n";
  for (const FunctionDoc& f : list) os << "- " << signature(r, prefix + f.name, f) << "\n";
}

// Lua identifiers cannot hold the brackets of generated view names.
bool annotatable(const ClassInfo& c) { return c.global; }

}  // namespace

std::vector<std::string> undocumented(const Registry& r) {
  std::vector<std::string> out;
  auto functions = [&](const ClassInfo& c, const char* sep, const std::vector<FunctionDoc>& list) {
    for (const FunctionDoc& f : list) {
      const std::string who = c.fullName + sep + f.name;
      if (f.doc.text.empty()) out.push_back(who + ": no description");
      for (std::size_t i = 0; i < f.params.size(); ++i) {
        if (i >= f.doc.params.size() || f.doc.params[i].empty()) {
          out.push_back(who + ": parameter " + std::to_string(i + 1) + " has no name");
          continue;
        }
        // A callback's parameters are named too, as many as it takes: no a1, a2 invented.
        const std::size_t takes = callbackArity(f.params[i](r));
        const std::size_t named = callbackNames(f, i).size();
        if (takes != named)
          out.push_back(who + ": parameter " + std::to_string(i + 1) + " (" + paramName(f, i) +
                        ") is a callback of " + std::to_string(takes) + " parameters, " +
                        std::to_string(named) + " named");
      }
    }
  };
  for (const ClassInfo* c : r.classes()) {
    if (!annotatable(*c) || c->fullName.find('<') != std::string::npos) continue;
    if (c->doc.text.empty()) out.push_back(c->fullName + ": no description");
    functions(*c, ".", c->constructors);
    functions(*c, ":", c->methods);
    functions(*c, ".", c->statics);
    functions(*c, " ", c->operators);
    for (const FieldDoc& f : c->fields)
      if (f.doc.text.empty()) out.push_back(c->fullName + "." + f.name + ": no description");
    for (const ConstantDoc& k : c->constants)
      if (k.doc.text.empty()) out.push_back(c->fullName + "." + k.name + ": no description");
  }
  for (const EnumInfo* e : r.enums())
    if (e->doc.text.empty()) out.push_back(e->fullName + ": no description");
  return out;
}

std::string markdownReference(const Registry& r) {
  std::ostringstream os;
  os << "# Script API reference\n";
  for (const ClassInfo* c : r.classes()) {
    if (!annotatable(*c)) continue;
    os << "\n## " << c->fullName << "\n";
    if (!c->doc.text.empty()) os << "\n" << c->doc.text << "\n";
    if (!c->bases.empty()) {
      os << "\nInherits: ";
      for (std::size_t i = 0; i < c->bases.size(); ++i)
        os << (i ? ", " : "") << "`" << c->bases[i].info->fullName << "`";
      os << "\n";
    }
    if (!c->constructors.empty()) {
      os << "\n### Constructors\n\n";
      for (const FunctionDoc& f : c->constructors) {
        // The constructor's result is the class that the callee already names. Clearing the
        // results on a copy drops the arrow from the line and leaves the registry's entry as it
        // was.
        FunctionDoc shown = f;
        shown.results.clear();
        os << "- " << signature(r, c->fullName, shown) << "\n";
      }
    }
    functionSection(os, r, "Methods", "obj:", c->methods);
    functionSection(os, r, "Static functions", c->fullName + ".", c->statics);
    functionSection(os, r, "Operators", "", c->operators);
    bool anyField = false, anyProperty = false;
    // The conditional yields one of the two flags itself, not its value, so the assignment sets
    // the flag matching this entry.
    for (const FieldDoc& f : c->fields) (f.property ? anyProperty : anyField) = true;
    // Fields and properties share one list. Two passes over it put plain fields first and
    // properties second, each group in its stored order.
    for (bool properties : {false, true}) {
      if (!(properties ? anyProperty : anyField)) continue;
      os << "\n### " << (properties ? "Properties" : "Fields") << "\n\n";
      for (const FieldDoc& f : c->fields) {
        if (f.property != properties) continue;
        os << "- `" << (f.isStatic ? c->fullName + "." : "") << f.name << ": " << f.type(r) << "`";
        if (f.readOnly) os << " (read-only)";
        if (!f.doc.text.empty()) os << " — " << f.doc.text;
        os << "\n";
      }
    }
    if (!c->constants.empty()) {
      os << "\n### Enum values\n\n";
      for (const ConstantDoc& k : c->constants) {
        os << "- `" << c->fullName << "." << k.name << " = " << k.value << "`";
        if (!k.doc.text.empty()) os << " — " << k.doc.text;
        os << "\n";
      }
    }
  }
  for (const EnumInfo* e : r.enums()) {
    os << "\n## " << e->fullName << " (enum)\n";
    if (!e->doc.text.empty()) os << "\n" << e->doc.text << "\n";
    os << "\n";
    for (const ConstantDoc& k : e->values) {
      os << "- `" << e->fullName << "." << k.name << " = " << k.value << "`";
      if (!k.doc.text.empty()) os << " — " << k.doc.text;
      os << "\n";
    }
  }
  return os.str();
}

namespace {

// Writes a table for each enclosing namespace, outermost first, because Lua cannot assign into a
// missing table. "Core.Util.Random" gives lines for "Core" and "Core.Util"; the last part has no
// dot after it and is left to the caller. The set spans the whole output, so a namespace is
// written once.
void declareNamespaces(std::ostringstream& os, std::set<std::string>& done,
                       const std::string& fullName) {
  std::size_t dot = 0;
  while ((dot = fullName.find('.', dot)) != std::string::npos) {
    std::string ns = fullName.substr(0, dot);
    if (done.insert(ns).second) os << ns << " = " << ns << " or {}\n";
    // Steps past the dot just found; otherwise find() would return the same one forever.
    ++dot;
  }
}

void docLines(std::ostringstream& os, const Doc& d) {
  if (d.text.empty()) return;
  std::istringstream in(d.text);
  // Each line needs its own prefix, or the second line of a description would land in the file as
  // Lua code.
  for (std::string line; std::getline(in, line);) os << "---" << line << "\n";
}

void stub(std::ostringstream& os, const Registry& r, const std::string& owner, const char* sep,
          const FunctionDoc& f) {
  docLines(os, f.doc);
  std::string names;
  for (std::size_t i = 0; i < f.params.size(); ++i) {
    os << "---@param " << paramName(f, i) << " " << paramType(r, f, i) << "\n";
    if (i) names += ", ";
    names += paramName(f, i);
  }
  for (const TypeNameFn& t : f.results) os << "---@return " << t(r) << "\n";
  os << "function " << owner << sep << f.name << "(" << names << ") end\n\n";
}

}  // namespace

std::string luaAnnotations(const Registry& r) {
  std::ostringstream os;
  os << "---@meta\n\n";
  os << "---@class ArrayView<T>: { [integer]: T }\n---@field Length integer\n"
        "---@field ToTable fun(self): T[]\n\n";
  os << "---@class ListView<T>: { [integer]: T }\n---@field Count integer\n"
        "---@field ToTable fun(self): T[]\n---@field Add fun(self, v: T)\n"
        "---@field Clear fun(self)\n\n";
  std::set<std::string> namespaces;
  for (const ClassInfo* c : r.classes()) {
    if (!annotatable(*c)) continue;
    declareNamespaces(os, namespaces, c->fullName);
    namespaces.insert(c->fullName);
    docLines(os, c->doc);
    os << "---@class " << c->fullName;
    for (std::size_t i = 0; i < c->bases.size(); ++i)
      os << (i ? ", " : ": ") << c->bases[i].info->fullName;
    os << "\n";
    for (const FieldDoc& f : c->fields) {
      os << "---@field " << f.name << " " << f.type(r);
      if (f.readOnly || !f.doc.text.empty()) os << " ";
      if (f.readOnly) os << "(read-only)";
      if (!f.doc.text.empty()) os << (f.readOnly ? " " : "") << f.doc.text;
      os << "\n";
    }
    for (const ConstantDoc& k : c->constants) os << "---@field " << k.name << " integer\n";
    for (const FunctionDoc& f : c->constructors)
      os << "---@overload fun(" << paramList(r, f) << "): " << c->fullName << "\n";
    os << c->fullName << " = {}\n\n";
    for (const FunctionDoc& f : c->constructors) {
      docLines(os, f.doc);
      std::string names;
      for (std::size_t i = 0; i < f.params.size(); ++i) {
        os << "---@param " << paramName(f, i) << " " << paramType(r, f, i) << "\n";
        if (i) names += ", ";
        names += paramName(f, i);
      }
      os << "---@return " << c->fullName << "\n";
      os << "function " << c->fullName << ".new(" << names << ") end\n\n";
    }
    for (const FunctionDoc& f : c->methods) stub(os, r, c->fullName, ":", f);
    for (const FunctionDoc& f : c->statics) stub(os, r, c->fullName, ".", f);
  }
  for (const EnumInfo* e : r.enums()) {
    declareNamespaces(os, namespaces, e->fullName);
    docLines(os, e->doc);
    os << "---@enum " << e->fullName << "\n" << e->fullName << " = {\n";
    for (const ConstantDoc& k : e->values) os << "  " << k.name << " = " << k.value << ",\n";
    os << "}\n\n";
  }
  return os.str();
}

}  // namespace script
