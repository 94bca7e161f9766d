// Log entry widgets: the search mark.
#include "exploration/story_template_parent.h"

#include "exploration/explore_log.h"

// Swaps the search mark's picture and disables its button; on destruction the entry has the log
// forget its node.
void StoryTemplateParent::TakeAction() {
    if (SearchIcon) SearchIcon->picture = SearchComplete;
    if (SearchButton) SearchButton->interactable = false;
}

void StoryTemplateParent::OnDestroy() {
    if (log) log->ForgetEntry(node());
}
