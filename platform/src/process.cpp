// Starting programs with posix_spawnp: an argument vector, no shell, PATH
// searched, the child's exit status returned. Children started without
// waiting are reaped on later calls so none stays a zombie.
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>

#include "plat/process.h"

extern char** environ;

namespace plat {

namespace {

std::vector<pid_t>& detached()
{
    static std::vector<pid_t> pids;
    return pids;
}

void reap_detached()
{
    auto& pids = detached();
    std::erase_if(pids, [](pid_t p) { return waitpid(p, nullptr, WNOHANG) != 0; });
}

}  // namespace

ProcessResult run_process(const std::vector<std::string>& argv, const ProcessOptions& options)
{
    ProcessResult r;
    reap_detached();
    if (argv.empty() || argv[0].empty()) {
        r.error = "cannot run a program without a name";
        return r;
    }
    std::vector<char*> args;
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (!options.directory.empty())
        posix_spawn_file_actions_addchdir_np(&actions, options.directory.c_str());
    pid_t pid = 0;
    int err = posix_spawnp(&pid, argv[0].c_str(), &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (err != 0) {
        r.error = "cannot run " + argv[0] + ": " + std::strerror(err);
        return r;
    }
    r.started = true;
    if (!options.wait) {
        detached().push_back(pid);
        r.exit_code = 0;
        return r;
    }
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) {
            r.error = "cannot wait for " + argv[0] + ": " + std::strerror(errno);
            return r;
        }
    }
    if (WIFEXITED(status)) {
        r.exit_code = WEXITSTATUS(status);
    } else if (WIFSIGNALED(status)) {
        r.exit_code = 128 + WTERMSIG(status);
        r.error = argv[0] + " killed by signal " + std::to_string(WTERMSIG(status));
    }
    return r;
}

std::vector<std::string> split_command_line(const std::string& line)
{
    std::vector<std::string> words;
    std::string word;
    bool in_word = false, quoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        char c = line[i];
        if (c == '\\') {
            std::size_t n = 0;
            while (i < line.size() && line[i] == '\\') {
                ++n;
                ++i;
            }
            if (i < line.size() && line[i] == '"') {
                word.append(n / 2, '\\');
                if (n % 2)
                    word.push_back('"');
                else
                    quoted = !quoted;
            } else {
                word.append(n, '\\');
                --i;
            }
            in_word = true;
        } else if (c == '"') {
            quoted = !quoted;
            in_word = true;
        } else if ((c == ' ' || c == '\t') && !quoted) {
            if (in_word)
                words.push_back(word);
            word.clear();
            in_word = false;
        } else {
            word.push_back(c);
            in_word = true;
        }
    }
    if (in_word)
        words.push_back(word);
    return words;
}

UINT WinExec(const char* command_line, int)
{
    constexpr UINT kStarted = 33, kFileNotFound = 2;
    std::vector<std::string> argv = split_command_line(command_line ? command_line : "");
    return run_process(argv, ProcessOptions{"", false}).started ? kStarted : kFileNotFound;
}

}  // namespace plat
