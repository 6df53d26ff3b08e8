// The files of the faces the engine stands in with most often (the metric-compatible
// families and the fallback face), where the system's packages put them: a document in
// these faces finds them without asking fontconfig, whose start reads its whole
// configuration and the list of every installed face.
#pragma once

#include <string_view>

namespace quillo::engine {

// The installed file of a standard family's face, or null when the family is no standard
// one or its file is not there.
const char* knownFaceFile(std::string_view family, bool bold, bool italic);

}  // namespace quillo::engine
