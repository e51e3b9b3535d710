#pragma once

class QWidget;

// Gives the child controls of Form the anchors named by their "anchors" property
// ("left,top,right,bottom" in any combination; none means left and top). When Form is
// resized, a control anchored to both opposite sides stretches, one anchored to one side
// keeps its distance from that side, one anchored to neither keeps its relative place.
// The sizes at the time of the call are the design sizes.
void AttachAnchors(QWidget* Form);
