#include "app/file_names.h"

#include <algorithm>

namespace pelicon::app {

QString FileNameOf(const QString& path) {
  const qsizetype slash = std::max(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\'));
  return path.mid(slash + 1);
}

}  // namespace pelicon::app
