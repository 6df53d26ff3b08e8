// Cutting the body flow into pages.
#pragma once

#include <vector>

#include "flow.h"

namespace quillo::engine {

// Places the flow into pages of `height` twips; returns one fragment per page with y
// measured from the top of the body area. Rules: a forced break starts a new page; a
// chain of items kept together (\keep, \keepn) moves to the next page when it does not
// fit but would fit on an empty page; a row splits between lines unless kept; an item
// taller than a page is placed on a page of its own. Every page takes at least one
// item, so the number of pages is bounded by the flow.
std::vector<Fragment> paginate(std::vector<FlowItem>& flow, int height);

}  // namespace quillo::engine
