-- Drives a headless Ardour session for the DAW test: ardour7-lua QuilletSession.lua WORK
--
-- The session has two stereo tracks. "Source" plays a drum pattern from a Lua
-- generator; "Drums" records it and holds Quillet. Each step then bounces the
-- recorded region through the Drums track: Ardour runs the track's
-- processors offline on the region and writes the result as a new region, so
-- the audio does not depend on the timing of the real-time engine.
--
-- WORK/plan.txt says what to do, one command a line:
--   rate HZ | block N | length SAMPLES      engine settings and bounce length, first
--   bounce NAME dry                         bounce up to Quillet, without it: its input
--   bounce NAME ID=VALUE...                 set Quillet's parameters by name, bounce
--   save NAME ID=VALUE...                   as bounce, then save, close and reopen the
--                                           session and bounce NAME-reopened
-- Values are the normalised values a host sends. WORK/results.txt receives:
--   parameter INDEX NAME                  Quillet's input parameters as Ardour lists them
--   bounce NAME PEAK RMS                  Ardour's analysis of the bounced region
--   file NAME CHANNEL PATH                the region's audio file per channel
--   saved NAME VALUE | reopened NAME VALUE
--   done

local work = arg and arg[1]
assert (work, "usage: QuilletSession.lua WORK")

local sourceName = "Source"
local trackName = "Drums"
local sessionName = "quillet-daw"
local sessionDir = work .. "/session"
-- Engine cycles to wait after a change, so that it reaches the plug-in.
local settleCycles = 8
local cycleTimeoutMs = 2000
-- Extra recording beyond the bounce length, in seconds of the engine's time.
local recordMargin = 0.5
local pollMicroseconds = 20000
local pollLimit = 1000

local results = assert (io.open (work .. "/results.txt", "w"))

local function report (...)
	results:write (table.concat ({ ... }, " "), "\n")
	results:flush ()
end

local function words (line)
	local list = {}
	for w in line:gmatch ("%S+") do list[#list + 1] = w end
	return list
end

local settings = { rate = 48000, block = 1024, length = 48000 }
local commands = {}
for line in io.lines (work .. "/plan.txt") do
	local w = words (line)
	if #w > 0 then
		if settings[w[1]] ~= nil then
			settings[w[1]] = assert (tonumber (w[2]), "bad number in: " .. line)
		else
			commands[#commands + 1] = w
		end
	end
end

local function settle ()
	for _ = 1, settleCycles do
		ARDOUR.LuaAPI.wait_for_process_callback (1, cycleTimeoutMs)
	end
end

local function waitFor (condition, what)
	for _ = 1, pollLimit do
		if condition () then return end
		ARDOUR.LuaAPI.usleep (pollMicroseconds)
	end
	error ("timed out waiting for " .. what)
end

local backend = assert (AudioEngine:set_backend ("None (Dummy)", "", ""), "no Dummy backend")
backend:set_device_name ("Silence")
backend:set_sample_rate (settings.rate)
backend:set_buffer_size (settings.block)
assert (AudioEngine:start (false) == 0, "the audio engine does not start")

local session = assert (create_session (sessionDir, sessionName, settings.rate), "cannot create the session")

-- The objects of the open session that this script holds. Ardour cannot shut
-- a session's processing down while a script still holds its routes, so they
-- are let go before every close.
local chain = {}

local function closeSession ()
	chain = {}
	collectgarbage ()
	close_session ()
end

local function newStereoTrack (name)
	local tracks = session:new_audio_track (2, 2, nil, 1, name, ARDOUR.PresentationInfo.max_order,
		ARDOUR.TrackMode.Normal, true)
	assert (tracks:size () == 1, "cannot add the stereo track " .. name)
	return tracks:front ()
end

local function quilletOn (track)
	for i = 0, 15 do
		local p = track:nth_plugin (i)
		if p:isnil () then break end
		if p:display_name () == "Quillet" then return p end
	end
	error ("no Quillet on track " .. trackName)
end

local function parameterIndex (processor, name)
	local plugin = processor:to_insert ():plugin (0)
	for i = 0, plugin:parameter_count () - 1 do
		if plugin:parameter_label (i) == name then return i end
	end
	error ("Quillet has no parameter " .. name)
end

local function reportParameters (tag, processor)
	local plugin = processor:to_insert ():plugin (0)
	for i = 0, plugin:parameter_count () - 1 do
		if plugin:parameter_is_input (i) then
			if tag == "parameter" then
				report (tag, i, plugin:parameter_label (i))
			else
				report (tag, plugin:parameter_label (i),
					string.format ("%.6f", ARDOUR.LuaAPI.get_processor_param (processor, i)))
			end
		end
	end
end

-- Records the generator's pattern on the Drums track, in real time.
local function recordTake (source, track)
	track:input ():disconnect_all (nil)
	for ch = 0, 1 do
		assert (track:input ():audio (ch):connect (source:output ():audio (ch):name ()) == 0, "cannot route the source")
	end

	track:rec_enable_control ():set_value (1, PBD.GroupControlDisposition.NoGroup)
	session:maybe_enable_record (false)
	settle ()
	session:request_roll (ARDOUR.TransportRequestSource.TRS_UI)
	local recordEnd = settings.length + recordMargin * settings.rate
	waitFor (function () return session:transport_sample () >= recordEnd end, "the recording")
	session:request_stop (false, false, ARDOUR.TransportRequestSource.TRS_UI)
	waitFor (function () return session:transport_stopped () and track:playlist ():n_regions () == 1 end,
		"the recorded region")
	session:disable_record (false, false)
	track:rec_enable_control ():set_value (0, PBD.GroupControlDisposition.NoGroup)
	track:input ():disconnect_all (nil)

	-- The bounce reads the region as recorded, without Ardour's fades at its ends.
	for take in track:playlist ():region_list ():iter () do
		take:to_audioregion ():set_fade_in_active (false)
		take:to_audioregion ():set_fade_out_active (false)
	end
end

local function apply (processor, assignments)
	for _, a in ipairs (assignments) do
		local name, value = a:match ("^(%w+)=(%S+)$")
		assert (name, "bad assignment: " .. a)
		assert (ARDOUR.LuaAPI.set_processor_param (processor, parameterIndex (processor, name), tonumber (value)),
			"cannot set " .. name)
	end
	settle ()
end

local function bounce (name, throughQuillet)
	local region = chain.track:bounce_range (0, settings.length, ARDOUR.InterThreadInfo (), chain.quillet,
		throughQuillet, name)
	assert (not region:isnil (), "the bounce " .. name .. " failed")
	local audio = region:to_audioregion ()
	report ("bounce", name, string.format ("%.9g", audio:maximum_amplitude (nil)), string.format ("%.9g", audio:rms (nil)))
	for ch = 0, audio:n_channels () - 1 do
		report ("file", name, ch, region:source (ch):to_filesource ():path ())
	end
end

do
	local source = newStereoTrack (sourceName)
	local drums = ARDOUR.LuaAPI.new_luaproc (session, "Quillet Test Drums")
	assert (not drums:isnil (), "the test signal generator is not in the script path")
	assert (source:add_processor_by_index (drums, 0, nil, true) == 0, "cannot insert the test signal generator")

	chain.track = newStereoTrack (trackName)
	chain.quillet = ARDOUR.LuaAPI.new_plugin (session, "Quillet", ARDOUR.PluginType.VST3, "")
	assert (not chain.quillet:isnil (), "Ardour does not know the Quillet VST3 plug-in")
	assert (chain.track:add_processor_by_index (chain.quillet, 0, nil, true) == 0, "cannot insert Quillet")
	reportParameters ("parameter", chain.quillet)

	recordTake (source, chain.track)
end

for _, c in ipairs (commands) do
	local verb, name = c[1], c[2]
	assert (verb == "bounce" or verb == "save", "unknown command " .. verb)

	if c[3] == "dry" then
		bounce (name, false)
	else
		apply (chain.quillet, { table.unpack (c, 3) })
		bounce (name, true)
	end

	if verb == "save" then
		reportParameters ("saved", chain.quillet)
		assert (session:save_state ("", false, false, false, false, false) == 0, "cannot save the session")
		closeSession ()
		session = assert (load_session (sessionDir, sessionName), "cannot reopen the session")
		local route = session:route_by_name (trackName)
		assert (not route:isnil (), "the reopened session has no track " .. trackName)
		chain.track = route:to_track ()
		chain.quillet = quilletOn (chain.track)
		reportParameters ("reopened", chain.quillet)
		settle ()
		bounce (name .. "-reopened", true)
	end
end

closeSession ()
report ("done")
results:close ()
