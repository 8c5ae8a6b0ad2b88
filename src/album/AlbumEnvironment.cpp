/*
 * Keeps one process-wide environment, built with its defaults on first use and replaced whole by
 * an installation; a null hooks pointer is answered with a shared do-nothing object.
 */
#include "album/AlbumEnvironment.h"

namespace quill {
namespace {

AlbumEnvironment& Environment() {
  static AlbumEnvironment environment;
  return environment;
}

AlbumHooks& NoHooks() {
  static AlbumHooks hooks;
  return hooks;
}

}  // namespace

void InstallAlbumEnvironment(const AlbumEnvironment& environment) {
  Environment() = environment;
}

const AlbumEnvironment& CurrentAlbumEnvironment() { return Environment(); }

AlbumHooks& CurrentAlbumHooks() {
  AlbumHooks* hooks = Environment().hooks;
  return hooks ? *hooks : NoHooks();
}

}  // namespace quill
