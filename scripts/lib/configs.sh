# Build configurations shared by scripts/test, scripts/demo and
# scripts/buildtime, so that the budget measures exactly what CI builds.
# Sourced, not run.
#
# CI builds two configurations, each in its own folder under build/:
#   release  the optimised build that scripts/demo builds (Release, no
#            sanitizers), with the test programs whose results can depend
#            on the optimisation (KORVEL_TEST_SET=optimised,
#            tests/CMakeLists.txt: geometry, numeric code, the end-to-end
#            runs) and the benchmarks' targets, which a plain build leaves
#            out (--target bench/all builds them); the product at -O3, the
#            test programs' own code at -O0 (it
#            drives the product and compares; -O1 took twice the compile time);
#   asan     AddressSanitizer and UndefinedBehaviorSanitizer with line tables
#            (enough for the sanitizers' stack traces), with every test
#            program: the libraries at -O1, as their compute-bound tests need;
#            the program's own code and the test programs' at -O0, which the
#            sanitizers check as well and which compiles in half the time.
# release is built first: the asan build links its oracle units (the
# compile units that wrap the test oracles' libraries, tests/oracles/)
# instead of compiling them a second time.

korvel_configs=(release asan)

# The compiler: KORVEL_CXX when set, else clang++, which compiles the tree in
# about half the CPU time g++ takes (KORVEL_CXX=g++ must build it as well).
korvel_cxx() {
  echo "${KORVEL_CXX:-clang++}"
}

# korvel_configure NAME SOURCE BUILD [CMAKE ARGS...]
korvel_configure() {
  local name=$1 src=$2 build=$3
  shift 3
  local cxx
  cxx=$(korvel_cxx)
  local args=(-S "$src" -B "$build" -G Ninja -DCMAKE_CXX_COMPILER="$cxx" -DKORVEL_TESTS=ON)
  case "$name" in
    release)
      args+=(-DCMAKE_BUILD_TYPE=Release -DKORVEL_TEST_OPT=-O0 -DKORVEL_TEST_SET=optimised)
      ;;
    asan)
      local g=-g1
      [[ $cxx == *clang* ]] && g=-gline-tables-only
      # The tests' own code goes without debug lines and without the
      # sanitizers' dynamic-type and function-type checks, which take a
      # third of its compile time; the product keeps them all.
      local test_opt="-O0;-g0"
      [[ $cxx == *clang* ]] && test_opt+=";-fno-sanitize=vptr,function"
      args+=(-DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O1 $g" -DKORVEL_TEST_OPT="$test_opt" -DKORVEL_APP_OPT=-O0 -DKORVEL_SANITIZE=ON
        -DKORVEL_BENCH=OFF -DKORVEL_TEST_SET=all)
      local units
      units=$(dirname "$build")/release/lib/libkorvel_oracle_units.a
      args+=(-DKORVEL_ORACLE_UNITS_LIBRARY="$units")
      ;;
    *) echo "unknown configuration $name" >&2; return 1 ;;
  esac
  cmake "${args[@]}" "$@"
}

# Targets each configuration builds: everything; the release build first
# builds the oracle units the asan build reuses.
korvel_build() {
  local name=$1 build=$2 jobs=$3
  if [ "$name" = release ]; then
    cmake --build "$build" --parallel "$jobs" --target all korvel_oracle_units
  else
    cmake --build "$build" --parallel "$jobs"
  fi
}
