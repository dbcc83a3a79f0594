// Starts a program on the X display of $DISPLAY and prints the milliseconds
// from its start to the mapping of its first window whose title contains a
// text, then ends the program.
//
//   bench_window_mapped [--exact] [--painted] [--timeout-ms N] [--hold-ms N] TITLE -- PROGRAM [ARGUMENT...]
//
// The window is watched through the root window's structure notices, so the
// time is the X server's, not a poll's. With a reparenting window manager the
// mapped window is the manager's frame: its children's titles are read too.
// --hold-ms keeps the program running that long after the mapping (to let it
// paint, for screenshots); --timeout-ms (default 20000) gives up; --exact
// takes only a title equal to TITLE; --painted also prints the milliseconds
// from the mapping until the window first shows more than one colour (its
// first paint), read back from the server every millisecond.
#include <xcb/xcb.h>

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

xcb_atom_t Atom(xcb_connection_t* connection, const char* name)
{
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return atom;
}

std::string Property(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t property)
{
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, window, property, XCB_GET_PROPERTY_TYPE_ANY, 0, 1024), nullptr);
    std::string text;
    if (reply) {
        text.assign(static_cast<const char*>(xcb_get_property_value(reply)),
                    static_cast<std::size_t>(xcb_get_property_value_length(reply)));
        std::free(reply);
    }
    return text;
}

bool sExact = false;

bool Matches(const std::string& name, const std::string& title)
{
    return sExact ? name == title : name.find(title) != std::string::npos;
}

// Whether the window or one of its children (a frame's client) has the title.
bool Titled(xcb_connection_t* connection, xcb_window_t window, const std::string& title, xcb_atom_t netName, int depth)
{
    if (Matches(Property(connection, window, XCB_ATOM_WM_NAME), title) ||
        Matches(Property(connection, window, netName), title)) {
        return true;
    }
    if (depth == 0) {
        return false;
    }
    xcb_query_tree_reply_t* tree = xcb_query_tree_reply(connection, xcb_query_tree(connection, window), nullptr);
    bool found = false;
    if (tree) {
        const xcb_window_t* children = xcb_query_tree_children(tree);
        for (int i = 0; i < xcb_query_tree_children_length(tree) && !found; ++i) {
            found = Titled(connection, children[i], title, netName, depth - 1);
        }
        std::free(tree);
    }
    return found;
}

// Whether the window's picture on the screen is all of one colour.
bool OneColour(xcb_connection_t* connection, xcb_window_t window)
{
    xcb_get_geometry_reply_t* geometry =
        xcb_get_geometry_reply(connection, xcb_get_geometry(connection, window), nullptr);
    if (!geometry) {
        return true;
    }
    xcb_get_image_reply_t* image = xcb_get_image_reply(
        connection,
        xcb_get_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, window, 0, 0, geometry->width, geometry->height, ~0u),
        nullptr);
    std::free(geometry);
    if (!image) {
        return true;
    }
    const auto* pixels = reinterpret_cast<const uint32_t*>(xcb_get_image_data(image));
    const int count = xcb_get_image_data_length(image) / 4;
    bool one = true;
    for (int p = 1; p < count && one; ++p) {
        one = ((pixels[p] ^ pixels[0]) & 0xFFFFFFu) == 0;
    }
    std::free(image);
    return one;
}

void End(pid_t child)
{
    kill(child, SIGTERM);
    for (int i = 0; i < 200; ++i) {
        if (waitpid(child, nullptr, WNOHANG) == child) {
            return;
        }
        usleep(10000);
    }
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
}

int Usage()
{
    std::fprintf(
        stderr, "usage: bench_window_mapped [--exact] [--timeout-ms N] [--hold-ms N] TITLE -- PROGRAM [ARGUMENT...]\n");
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    long timeoutMs = 20000;
    long holdMs = 0;
    bool painted = false;
    int i = 1;
    for (; i < argc && (std::strcmp(argv[i], "--exact") == 0 || std::strcmp(argv[i], "--painted") == 0); ++i) {
        (argv[i][2] == 'e' ? sExact : painted) = true;
    }
    for (; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--timeout-ms") == 0) {
            timeoutMs = std::strtol(argv[i + 1], nullptr, 10);
        } else if (std::strcmp(argv[i], "--hold-ms") == 0) {
            holdMs = std::strtol(argv[i + 1], nullptr, 10);
        } else {
            break;
        }
    }
    if (i + 2 >= argc || std::strcmp(argv[i + 1], "--") != 0 || timeoutMs <= 0 || holdMs < 0) {
        return Usage();
    }
    const std::string title = argv[i];
    char** program = argv + i + 2;

    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection)) {
        std::fprintf(stderr, "cannot open the display\n");
        return 1;
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(connection, root, XCB_CW_EVENT_MASK, &mask);
    const xcb_atom_t netName = Atom(connection, "_NET_WM_NAME");
    xcb_flush(connection);

    const Clock::time_point start = Clock::now();
    const pid_t child = fork();
    if (child < 0) {
        std::perror("fork");
        return 1;
    }
    if (child == 0) {
        execvp(program[0], program);
        std::perror(program[0]);
        _exit(127);
    }

    const int fd = xcb_get_file_descriptor(connection);
    double mappedMs = -1;
    xcb_window_t mapped = XCB_WINDOW_NONE;
    while (mappedMs < 0) {
        const auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
        if (waited >= timeoutMs || waitpid(child, nullptr, WNOHANG) == child) {
            break;
        }
        xcb_generic_event_t* event = xcb_poll_for_event(connection);
        if (!event) {
            pollfd readable{fd, POLLIN, 0};
            poll(&readable, 1, static_cast<int>(timeoutMs - waited));
            continue;
        }
        if ((event->response_type & 0x7F) == XCB_MAP_NOTIFY) {
            const auto* map = reinterpret_cast<const xcb_map_notify_event_t*>(event);
            const Clock::time_point at = Clock::now();
            if (Titled(connection, map->window, title, netName, 2)) {
                mappedMs = std::chrono::duration<double, std::milli>(at - start).count();
                mapped = map->window;
            }
        }
        std::free(event);
    }
    double paintedMs = -1;
    if (mappedMs >= 0 && painted) {
        const Clock::time_point at = start + std::chrono::microseconds(static_cast<long>(mappedMs * 1000));
        while (paintedMs < 0 && Clock::now() - start < std::chrono::milliseconds(timeoutMs)) {
            if (!OneColour(connection, mapped)) {
                paintedMs = std::chrono::duration<double, std::milli>(Clock::now() - at).count();
            } else {
                usleep(1000);
            }
        }
    }
    if (mappedMs >= 0 && holdMs > 0) {
        usleep(static_cast<useconds_t>(holdMs) * 1000);
    }
    End(child);
    xcb_disconnect(connection);
    if (mappedMs < 0) {
        std::fprintf(stderr, "no window titled \"%s\" was mapped\n", title.c_str());
        return 1;
    }
    if (painted) {
        std::printf("%.1f %.1f\n", mappedMs, paintedMs);
    } else {
        std::printf("%.1f\n", mappedMs);
    }
    return 0;
}
