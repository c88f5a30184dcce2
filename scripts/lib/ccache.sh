# The compiler cache, when present, with paths taken relative to the source
# folder and without the build folder in the hash: a clone in another folder
# (CI's) reuses what a build of the same sources compiled. Precompiled
# headers are cached too: their time stamps are left out (CMakeLists.txt) and
# the checks that would refuse them relaxed. Sourced, not run.
export CCACHE_BASEDIR="$root"
export CCACHE_NOHASHDIR=1
export CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
