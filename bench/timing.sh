# Sourced by the benchmark scripts: timing commands in fresh processes.

# Runs before each timed command; a script may define its own.
before_each() { :; }

# Appends the microseconds the command takes to the file named first.
time_into() {
    into=$1
    shift
    before_each
    start=$(date +%s%N)
    "$@"
    end=$(date +%s%N)
    echo $(((end - start) / 1000)) >>"$into"
}
median() { sort -n "$1" | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
ratio() { awk "BEGIN { printf \"%.2f\", $1 / $2 }"; }
