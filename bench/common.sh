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

# The library a build's program loads at run time.
library_of() {
    local program=$1
    if [ -f "$(dirname "$program")/../libtrsimgr/libtrsimgr.so" ]; then
        echo "$(dirname "$program")/../libtrsimgr/libtrsimgr.so"
    else
        echo "$(dirname "$program")/../lib/libtrsimgr.so"
    fi
}

# The folder of a copied build's shared objects, for LD_LIBRARY_PATH; a build's own programs
# find theirs through their run path, so the folder is not there and changes nothing.
library_path() {
    echo "$1/lib"
}

# The project's shared objects that a build's program and its library load, as the dynamic
# loader finds them (a build through its run path, a copy through its lib folder): these and
# no others, since a build folder may still hold an object of the same name that a folder
# since moved or renamed left behind.
loaded_objects() {
    local build program library root
    build=$(cd "$1" && pwd)
    program=$(built "$build" stovane)
    library=$(library_of "$program")
    LD_LIBRARY_PATH=$(library_path "$build") ldd "$program" "$library" |
        awk -v root="$build/" 'index($3, root) == 1 && $3 !~ /libtrsimgr\.so$/ { print $3 }' | sort -u
}

# Copies of a build's program, of the library it loads and of the project's shared objects it
# loads, without their debug information, which this valgrind cannot read in the split form
# the build writes (the symbol tables stay): <folder>/stovane/stovane finds the library in
# <folder>/libtrsimgr as the program finds it beside its own folder, and the shared objects
# with LD_LIBRARY_PATH=<folder>/lib.
stripped_copies() {
    local build=$1 folder=$2 program object
    program=$(built "$build" stovane)
    mkdir -p "$folder/stovane" "$folder/libtrsimgr" "$folder/lib"
    objcopy --strip-debug "$program" "$folder/stovane/stovane"
    objcopy --strip-debug "$(library_of "$program")" "$folder/libtrsimgr/libtrsimgr.so"
    while IFS= read -r object; do
        objcopy --strip-debug "$object" "$folder/lib/$(basename "$object")"
    done < <(loaded_objects "$build")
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
