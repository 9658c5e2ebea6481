#pragma once
// The 2D physics layer in one include: bodies and colliders on objects, the app's physics world with its
// probes and callbacks, world poses of objects, and the camera and sprites that draw a 2D world.
// Start with physics_world2d.h (the frame order and the callbacks), then rigidbody2d.h and collider2d.h.
#include "platform/physics2d/collider2d.h"
#include "platform/physics2d/physics_world2d.h"
#include "platform/physics2d/pose2d.h"
#include "platform/physics2d/rigidbody2d.h"
#include "platform/physics2d/world_view2d.h"
