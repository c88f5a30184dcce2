# The compiler cache, when present, with paths taken relative to the source
# folder and without the build folder in the hash: a clone in another folder
# (CI's) reuses what a build of the same sources compiled. Sourced, not run.
export CCACHE_BASEDIR="$root"
export CCACHE_NOHASHDIR=1
