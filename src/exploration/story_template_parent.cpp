// Log entry widgets: the search mark.
#include "exploration/story_template_parent.h"

void StoryTemplateParent::TakeAction() {
    if (SearchIcon) SearchIcon->picture = SearchComplete;
    if (SearchButton) SearchButton->interactable = false;
}
