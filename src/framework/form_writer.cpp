/*
 * Turns a component tree into a TFormObject tree and then into form text. WriteObject records the
 * name, class and stored properties, then recurses into each child GetChildren reports. It passes
 * the root along so that properties and children are judged relative to it.
 */
#include "framework/form_writer.h"

#include "framework/component.h"
#include "framework/form_text.h"
#include "framework/property_streaming.h"
#include "framework/stream.h"

namespace framework {

namespace {

TFormObject WriteObject(TComponent& component, TComponent& root) {
  TFormObject form;
  form.Name = component.Name();
  form.ClassName = component.ClassName();
  form.Properties = StoredProperties(component, &root);
  component.GetChildren(
      [&](TComponent& child) { form.Children.push_back(WriteObject(child, root)); }, root);
  return form;
}

}  // namespace

TFormObject WriteComponent(TComponent& root) {
  return WriteObject(root, root);
}

std::string WriteComponentText(TComponent& root) {
  return PrintForm(WriteComponent(root));
}

void WriteComponentStream(TStream& stream, TComponent& root) {
  const std::string text = WriteComponentText(root);
  stream.WriteBuffer(text.data(), static_cast<std::int64_t>(text.size()));
}

}  // namespace framework
