# Sourced by the scripts that configure a build tree. Compiles through ccache when the machine has it,
# so that a fresh checkout (a CI run) takes unchanged files from ~/.cache/ccache instead of compiling
# them again; ccache keys each object by its preprocessed source, flags and compiler. Paths under the
# checkout are hashed relative to it, so two checkouts of one version share their objects.
# Only a tree's first configure reads these (CMake keeps the launcher in the tree's cache).
if command -v ccache >/dev/null; then
  export CMAKE_C_COMPILER_LAUNCHER=ccache CMAKE_CXX_COMPILER_LAUNCHER=ccache
  export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1
fi
