#pragma once

#include "engine/Node.h"

#include <map>
#include <string>
#include <vector>

namespace orv::engine {

// A display object with numbered frames from 1 and frame labels. A child can be limited
// to a range of frames; it shows only while the clip stands on one of them. A playing
// clip advances at the layout's frame rate.
class Clip : public Node {
public:
    static constexpr double kFrameRate = 24;
    enum class AtEnd { Loop, Stop };

    explicit Clip(std::string name = {}, int frameCount = 1);
    ~Clip() override;

    int totalFrames() const { return m_frameCount; }
    void setFrameCount(int count);
    int currentFrame() const { return m_frame; }
    // The label of the current frame, or of the closest labelled frame before it.
    std::string currentLabel() const;
    void addLabel(std::string label, int frame);
    // The frame of a label, 0 when the clip has no such label.
    int frameOfLabel(std::string_view label) const;
    const std::map<int, std::string>& labels() const { return m_labels; }

    // Frames outside 1..totalFrames are clamped into it.
    void gotoAndStop(int frame);
    // Returns false (and changes nothing) for an unknown label.
    bool gotoAndStop(std::string_view label);
    void gotoAndPlay(int frame);
    bool gotoAndPlay(std::string_view label);
    void play();
    void stop();
    bool playing() const { return m_playing; }
    void setAtEnd(AtEnd atEnd) { m_atEnd = atEnd; }
    // Playing halts on reaching this frame (the layout's "stop here" marks).
    void addStopFrame(int frame) { m_stopFrames.push_back(frame); }

    // Adds a child that shows only on frames first..last.
    Node& addFrameChild(std::unique_ptr<Node> child, int first, int last);
    Node& addFrameChild(std::unique_ptr<Node> child, int frame) { return addFrameChild(std::move(child), frame, frame); }
    bool showsChild(const Node& child) const override;
    // Whether a child would show on that frame (its visibility aside).
    bool showsChildOn(const Node& child, int frame) const;
    // Stops on a frame and lets go of every child that does not show on it, for a clip
    // kept on one frame for good (a thumbnail's one picture).
    void keepOnlyFrame(int frame);

    void advance(double dt) override;
    bool animating() const override { return m_playing; }

    // Called after the current frame changes, for clips that draw per frame.
    std::function<void(int)> onFrameChanged;

    static int playingCount();

protected:
    void childRemoved(Node& child) override;

private:
    void enterFrame(int frame);
    void setPlaying(bool playing);

    int m_frameCount { 1 };
    int m_frame { 1 };
    bool m_playing { false };
    AtEnd m_atEnd { AtEnd::Loop };
    double m_elapsed { 0 };
    std::map<int, std::string> m_labels;
    std::vector<int> m_stopFrames;
};

}
