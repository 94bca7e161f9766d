// Part of the layer-check fixture.
#pragma once
