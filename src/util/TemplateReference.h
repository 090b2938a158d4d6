#pragma once

#include "platform/core/ObjectTemplate.h"

namespace orbrace {

// Marks a field that holds an object template, for tools that edit scenes; it changes
// nothing while the game runs. Declare the field with this alias instead of TemplateRef:
//   TemplateReference cardTemplate;
using TemplateReference = TemplateRef;

}  // namespace orbrace
