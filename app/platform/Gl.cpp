/*
 * Builds GL programs from shader bodies and turns the driver's errors into text. Each body gets
 * the header for the context in use put in front, is compiled, then linked; whichever step fails
 * deletes the objects made so far, so the caller only has to check for 0 and read `error`.
 */
#include "app/platform/Gl.h"

#include <vector>

namespace sc::app::gl {
namespace {

GLuint Compile(GLenum kind, const std::string& body, std::string& error) {
  std::string source = std::string(ShaderHeader()) + body;
  GLuint shader = glCreateShader(kind);
  const char* text = source.c_str();
  glShaderSource(shader, 1, &text, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    // A length of 0 means the driver has no log; the one zeroed char then still reads as an empty
    // string.
    std::vector<char> log(static_cast<size_t>(length > 1 ? length : 1));
    glGetShaderInfoLog(shader, static_cast<GLsizei>(log.size()), nullptr, log.data());
    error =
        std::string(kind == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + log.data();
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

}  // namespace

const char* ShaderHeader() {
#ifdef SC_GLES
  return "#version 300 es\nprecision highp float;\n";
#else
  return "#version 330 core\n";
#endif
}

GLuint BuildProgram(const std::string& vertex, const std::string& fragment, std::string& error) {
  GLuint vs = Compile(GL_VERTEX_SHADER, vertex, error);
  if (!vs) return 0;
  GLuint fs = Compile(GL_FRAGMENT_SHADER, fragment, error);
  if (!fs) {
    glDeleteShader(vs);
    return 0;
  }
  GLuint program = glCreateProgram();
  glAttachShader(program, vs);
  glAttachShader(program, fs);
  glLinkProgram(program);
  // Attached shaders are only marked here; they go away with the program.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (!ok) {
    GLint length = 0;
    glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
    std::vector<char> log(static_cast<size_t>(length > 1 ? length : 1));
    glGetProgramInfoLog(program, static_cast<GLsizei>(log.size()), nullptr, log.data());
    error = std::string("link: ") + log.data();
    glDeleteProgram(program);
    return 0;
  }
  return program;
}

std::string TakeError() {
  GLenum e = glGetError();
  if (e == GL_NO_ERROR) return {};
  std::string text = "GL error 0x";
  const char* digits = "0123456789abcdef";
  // Four hex digits, highest first: 0x0502 is read at shifts 12, 8, 4 and 0 and gives "0502".
  for (int shift = 12; shift >= 0; shift -= 4) text += digits[(e >> shift) & 0xf];
  // More than one error flag can be set, so the rest are drained lest a later call report them.
  while (glGetError() != GL_NO_ERROR) {
  }
  return text;
}

}  // namespace sc::app::gl
