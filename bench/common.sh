# Shared by the benchmark scripts (sourced): finding the programs of a build directory and
# making copies of them that valgrind can read.

# The built program of a build directory, wherever its generator put it (the test programs'
# stand-ins left aside).
built() {
    local found
    found=$(find "$1" -path "$1/tests" -prune -o -name "$2" -type f -perm -u+x -not -path '*/CMakeFiles/*' -print -quit)
    if [ -z "$found" ]; then
        echo "no $2 in $1" >&2
        exit 1
    fi
    echo "$found"
}

# Copies of a build's program, of the library it loads and of the project's shared objects
# without their debug information, which this valgrind cannot read in the split form the build
# writes (the symbol tables stay): <folder>/stovane/stovane finds the library in
# <folder>/libtrsimgr as the program finds it beside its own folder, and the shared objects
# with LD_LIBRARY_PATH=<folder>/lib.
stripped_copies() {
    local build=$1 folder=$2 program library object
    program=$(built "$build" stovane)
    library=$(dirname "$program")/../libtrsimgr/libtrsimgr.so
    [ -f "$library" ] || library=$(dirname "$program")/../lib/libtrsimgr.so
    mkdir -p "$folder/stovane" "$folder/libtrsimgr" "$folder/lib"
    objcopy --strip-debug "$program" "$folder/stovane/stovane"
    objcopy --strip-debug "$library" "$folder/libtrsimgr/libtrsimgr.so"
    while IFS= read -r object; do
        objcopy --strip-debug "$object" "$folder/lib/$(basename "$object")"
    done < <(find "$build" -path "$build/tests" -prune -o -name '*.so' -type f -not -name libtrsimgr.so -print)
}

# The instructions of one run under callgrind (user space), of a program copied by
# stripped_copies into the folder: the machine file, then the program's arguments.
instructions() {
    local folder=$1 machine=$2
    shift 2
    REVEVAD_SIMULATION="$machine" LD_LIBRARY_PATH="$folder/lib" valgrind --tool=callgrind \
        --callgrind-out-file=/dev/null "$folder/stovane/stovane" "$@" 2>&1 >/dev/null |
        awk '/Collected :/ { print $NF }'
}
