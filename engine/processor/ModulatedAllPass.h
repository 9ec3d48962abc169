#pragma once

/** The fix's second-order all-pass, built so that its frequency and quality
    can move at any time without blowing up.

    At rest its response is that of the bilinear-transformed analog all-pass
    (s^2 - s/Q + 1) / (s^2 + s/Q + 1), prewarped at the design frequency: the
    phase turns through -180 degrees at f with quality Q, the same transfer
    function as the framework's makeAllPass (sampleRate, f, Q). It is realised
    as a trapezoidal state-variable filter whose two states are the band-pass
    and low-pass integrator values, so a new design never reinterprets the
    state as a direct-form filter would (which, at low frequencies, amplifies
    the state by the inverse of the pole distance).

    What a design change can still release is the energy the old setting held
    near its resonance. A redesign therefore shrinks the state:
    - a wider filter (smaller Q) scales it by Qnew / Qold, which maps the
      steady state at resonance of the old design onto that of the new one;
    - a frequency move scales it by 1 / (1 + |ln (fnew / fold)| * Qnew), so
      a move that is small against the filter's bandwidth keeps the state,
      and a jump far beyond it starts the filter afresh, as from silence.
    A narrower filter keeps its state and builds up its resonance as it would
    from rest.

    Real-time safe: design and process allocate nothing and take no lock. */
class ModulatedAllPass
{
public:
    /** The design values and the coefficients derived from them. */
    struct Design
    {
        float frequency = 0.0f;
        float quality = 0.0f;
        float g = 0.0f; // tan (pi f / fs)
        float k = 0.0f; // 1 / Q
        float a1 = 1.0f;
        float a2 = 0.0f;
        float a3 = 0.0f;
    };

    /** Derives a design. A non-finite or non-positive rate, frequency or
        quality gives an invalid design (isValid false), which setDesign
        ignores. The frequency is kept just below half the rate. */
    static Design makeDesign (double sampleRate, float frequency, float quality);
    static bool isValid (const Design& design) { return design.k > 0.0f; }

    /** Takes a new design, shrinking the state as described above. An invalid
        design leaves everything unchanged. */
    void setDesign (const Design& newDesign);
    const Design& getDesign() const { return design; }

    /** Zeroes the state. */
    void reset();

    /** Filters numSamples samples in place. Afterwards state values of
        magnitude 1e-8 or less become zero, and a state that is no longer
        finite (a bad input sample) is cleared, so one bad sample cannot
        silence the filter for good. */
    void process (float* samples, int numSamples);

private:
    friend class ModulatedAllPassTestAccess;

    Design design;
    bool designed = false;
    float bandState = 0.0f;
    float lowState = 0.0f;
};
