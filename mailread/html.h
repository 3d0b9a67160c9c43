// Turning the text of an HTML part into the plain text that is rated.
#pragma once
#include <string>

namespace kolvenix {

// Blanks five entities, drops the tags and the text of hidden sections,
// turns BR into a blank and puts a short word for each link target in the
// place of its A tag. The text never grows beyond 32767 bytes.
void ENTFERNEN_HTMLMURKS(std::string& text);

}  // namespace kolvenix
