#pragma once
// The one place that names the GL API. We compile against the OpenGL ES 3.0 header so that the
// desktop renderer can only call what a phone's driver also offers; on the desktop the same
// entry points are exported by libGL for a 3.3 core context.
#include <GLES3/gl3.h>

#include <string>

namespace sc::app::gl {

// The shader version line for the context in use: "#version 330 core" on the desktop,
// "#version 300 es" (plus default precisions) on ES.
const char* ShaderHeader();

// Compiles and links a program; on failure returns 0 and writes the driver's log to `error`.
GLuint BuildProgram(const std::string& vertex, const std::string& fragment, std::string& error);

// Returns the pending GL error as text (empty when there is none) and clears it.
std::string TakeError();

}  // namespace sc::app::gl
