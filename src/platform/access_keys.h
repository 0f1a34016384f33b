#pragma once

#include <QString>

namespace velmora::platform {

// The text a control with access keys shows: a single "&" marks the key that follows it and is
// not shown, "&&" shows one "&", and a "&" at the very end stays.
QString WithoutAccessKeyMarks(const QString& text);

} // namespace velmora::platform
