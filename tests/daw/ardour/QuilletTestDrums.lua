ardour {
	["type"]    = "dsp",
	name        = "Quillet Test Drums",
	category    = "Utility",
	license     = "MIT",
	author      = "Tamberlo",
	description = [[Stereo drum hits computed from the timeline position, silent while the transport stands]]
}

-- Every sample is a function of its timeline position alone, so every run
-- records the same pattern.

function dsp_ioconfig ()
	return { { audio_in = 2, audio_out = 2 } }
end

local rate = 48000
local hitLength = 12000

function dsp_init (sampleRate)
	rate = sampleRate
	hitLength = math.floor (sampleRate / 4)
end

-- Kick, snare and tom: decaying tones, the snare with a bright partial.
local function hit (kind, t)
	if kind == 0 then
		return 0.8 * math.sin (2 * math.pi * 55 * t) * math.exp (-t / 0.15)
	elseif kind == 1 then
		return 0.5 * (math.sin (2 * math.pi * 180 * t) + 0.5 * math.sin (2 * math.pi * 3300 * t)) * math.exp (-t / 0.06)
	end
	return 0.6 * math.sin (2 * math.pi * 110 * t) * math.exp (-t / 0.25)
end

-- The right channel plays the pattern one hit ahead of the left.
local function sampleAt (channel, position)
	local index = position // hitLength
	local t = (position - index * hitLength) / rate
	return hit ((index + channel) % 3, t)
end

function dsp_runmap (bufs, in_map, out_map, n_samples, offset)
	local rolling = Session:transport_rolling ()
	local start = Session:transport_sample () + offset
	for channel = 0, 1 do
		local b = out_map:get (ARDOUR.DataType ("audio"), channel)
		if b ~= ARDOUR.ChanMapping.Invalid then
			local samples = bufs:get_audio (b):data (offset):array ()
			for s = 1, n_samples do
				samples[s] = rolling and sampleAt (channel, start + s - 1) or 0
			end
		end
	end
end
