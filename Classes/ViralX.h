#pragma once

// Sharing and the newsletter sign-up, done by the host.
class ViralX {
public:
    static void viralShare(const char* title, const char* message, const char* imageName);
    static void viralNewsletter();
};
