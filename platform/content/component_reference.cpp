#include "platform/content/component_reference.h"

#include <sstream>

#include "platform/core/type_registry.h"

namespace engine::content {

std::string ComponentReference() {
  std::ostringstream out;
  out << "# Component and data asset reference\n\n"
      << "Printed by `kestrune check --components` from the type registry; do not edit by hand.\n";
  for (const TypeInfo* t : TypeRegistry::Get().All()) {
    out << "\n## " << t->name << (t->isComponent ? " (component)" : " (data asset)") << "\n\n";
    if (!t->doc.empty()) out << t->doc << "\n\n";
    if (t->base) out << "Inherits the fields of " << t->base->name << ".\n\n";
    if (!t->fields.empty()) {
      out << "| field | type | meaning |\n|---|---|---|\n";
      for (const FieldInfo& f : t->fields)
        out << "| `" << f.name << "` | " << f.typeName() << " | " << f.doc << " |\n";
    } else {
      out << "No designer fields.\n";
    }
    if (!t->methods.empty()) {
      out << "\nMethods callable by name:";
      for (const MethodInfo& m : t->methods)
        out << " `" << m.name << (m.TakesObject() ? "(object)" : "") << "`";
      out << "\n";
    }
    if (!t->animatorParameters.empty()) {
      out << "\nSets the animator parameters:";
      for (const std::string& p : t->animatorParameters) out << " `" << p << "`";
      out << "\n";
    }
  }
  return out.str();
}

}  // namespace engine::content
