# Made by scripts/unity-groups.py --write: the batches of test units that
# are compiled as one, by test executable (its directory under tests), with
# their paths in that directory. A build joins those of a batch that the
# executable compiles there; a unit in none is compiled alone.
gv2_test_unity_group(audio audio_decoders_test
  decoders_test.cpp
  sequence_test.cpp
  streams_test.cpp)
gv2_test_unity_group(audio audio_engines_test
  engines_test.cpp
  voices_test.cpp)
gv2_test_unity_group(audio/output audio_output_device_test
  device_test.cpp
  ring_test.cpp)
gv2_test_unity_group(base base_byte_reader_test
  byte_reader_test.cpp
  clock_test.cpp
  files_test.cpp
  profile_test.cpp
  settings_test.cpp
  sha256_test.cpp
  text_test.cpp)
gv2_test_unity_group(game/high_fps game_high_fps_driver_test
  driver_test.cpp
  interpolation_test.cpp
  reticles_test.cpp)
gv2_test_unity_group(game/input game_input_input_settings_test
  input_settings_test.cpp
  play_input_test.cpp)
gv2_test_unity_group(game/save_import game_save_import_discovery_test
  discovery_test.cpp
  save_folder_test.cpp)
gv2_test_unity_group(game/widescreen game_widescreen_geometry_test
  geometry_test.cpp
  gif_rewrite_test.cpp
  menu_view_test.cpp)
gv2_test_unity_group(game/widescreen game_widescreen_gs_picture_test
  gs_picture_test.cpp
  projection_test.cpp)
gv2_test_unity_group(game/widescreen game_widescreen_hud_editor_test
  hud_editor_test.cpp
  menu_capture_test.cpp)
gv2_test_unity_group(game/widescreen game_widescreen_menu_bodies_test
  menu_bodies_test.cpp
  menu_text_bodies_test.cpp
  overrides_test.cpp)
gv2_test_unity_group(gpu/display gpu_display_composition_test
  composition_test.cpp
  settings_test.cpp
  threaded_gs_renderer_test.cpp)
gv2_test_unity_group(gpu/display/screen gpu_display_screen_controllers_test
  controllers_test.cpp
  displays_test.cpp
  renderer_on_screen_test.cpp)
gv2_test_unity_group(gpu/vulkan gpu_vulkan_batching_test
  batching_test.cpp
  meshes_test.cpp)
gv2_test_unity_group(lifted/camera lifted_camera_mission_camera_test
  mission_camera_test.cpp
  views_test.cpp)
gv2_test_unity_group(lifted/camera/fire_control lifted_camera_fire_control_camera_update_test
  camera_update_test.cpp
  display_test.cpp
  helpers_test.cpp)
gv2_test_unity_group(lifted/camera/fire_control lifted_camera_fire_control_candidates_test
  candidates_test.cpp
  lock_on_test.cpp)
gv2_test_unity_group(lifted/collision/pass lifted_collision_pass_bounds_test
  bounds_test.cpp
  meshes_test.cpp
  neighbours_test.cpp
  pass_test.cpp)
gv2_test_unity_group(lifted/collision/queries lifted_collision_queries_object_queries_test
  object_queries_test.cpp
  probes_test.cpp
  segment_sweep_test.cpp
  shape_queries_test.cpp)
gv2_test_unity_group(lifted/effects lifted_effects_areas_test
  areas_test.cpp
  flare_test.cpp
  lines_test.cpp
  surfaces_test.cpp)
gv2_test_unity_group(lifted/effects/mini lifted_effects_mini_carrier_test
  carrier_test.cpp
  crossing_launch_test.cpp
  crossing_test.cpp
  draw_pixels_test.cpp
  draw_test.cpp
  emitters_test.cpp
  groups_test.cpp
  paired_movers_test.cpp)
gv2_test_unity_group(lifted/effects/mini lifted_effects_mini_fog_test
  fog_test.cpp
  objects_test.cpp
  pool_test.cpp
  scroll_test.cpp
  staggered_test.cpp
  work_test.cpp
  zones_test.cpp)
gv2_test_unity_group(lifted/effects/mini lifted_effects_mini_near_objects_test
  near_objects_test.cpp
  triggers_test.cpp)
gv2_test_unity_group(lifted/effects/pool lifted_effects_pool_attached_test
  attached_test.cpp
  bursts_test.cpp
  directions_test.cpp
  emitter_test.cpp
  sprays_test.cpp)
gv2_test_unity_group(lifted/effects/pool lifted_effects_pool_driven_test
  driven_test.cpp
  fans_test.cpp
  follow_test.cpp
  followers_test.cpp
  holders_test.cpp
  hosted_test.cpp)
gv2_test_unity_group(lifted/effects/pool lifted_effects_pool_entries_test
  entries_test.cpp
  oneshot_test.cpp
  parts_test.cpp
  phased_test.cpp
  pulses_test.cpp
  scatter_test.cpp
  shared_test.cpp
  shells_test.cpp)
gv2_test_unity_group(lifted/effects/pool lifted_effects_pool_pool_test
  pool_test.cpp
  proximity_test.cpp
  task_matrices_test.cpp
  triple_test.cpp)
gv2_test_unity_group(lifted/effects/task_types lifted_effects_task_types_children_test
  children_test.cpp
  curves_test.cpp
  drone_test.cpp
  gather_test.cpp
  helpers_test.cpp
  homing_draws_test.cpp
  keyed_particles_test.cpp
  keyframed_test.cpp)
gv2_test_unity_group(lifted/effects/task_types lifted_effects_task_types_homing_missile_test
  homing_missile_test.cpp
  homing_test.cpp
  motion_test.cpp
  ramp_test.cpp
  salvo_test.cpp
  segments_test.cpp
  slot_gunner_test.cpp)
gv2_test_unity_group(lifted/effects/task_types lifted_effects_task_types_surface_homing_test
  surface_homing_test.cpp
  wanderer_test.cpp)
gv2_test_unity_group(lifted/effects/tasks lifted_effects_tasks_aimed_shot_test
  aimed_shot_test.cpp
  animated_test.cpp
  area_effect_test.cpp
  ballistic_beam_test.cpp
  contacts_test.cpp
  curves_test.cpp
  emission_test.cpp
  flipbooks_test.cpp)
gv2_test_unity_group(lifted/effects/tasks lifted_effects_tasks_frame_motion_test
  frame_motion_test.cpp
  hits_test.cpp
  pulsing_test.cpp
  runner_test.cpp
  stretched_test.cpp
  stretching_test.cpp
  tween_test.cpp)
gv2_test_unity_group(lifted/effects/tasks lifted_effects_tasks_launch_test
  launch_test.cpp
  mine_test.cpp
  missile_ends_test.cpp
  missiles_test.cpp)
gv2_test_unity_group(lifted/effects/tasks lifted_effects_tasks_pool_test
  pool_test.cpp
  spawn_test.cpp)
gv2_test_unity_group(lifted/flow/boot lifted_flow_boot_boot_path_test
  boot_path_test.cpp
  boot_sequence_test.cpp
  display_test.cpp)
gv2_test_unity_group(lifted/flow/boot lifted_flow_boot_game_main_test
  game_main_test.cpp
  handshakes_test.cpp)
gv2_test_unity_group(lifted/flow/match lifted_flow_match_flips_test
  flips_test.cpp
  mission_loop_test.cpp
  setups_test.cpp
  versus_loop_test.cpp)
gv2_test_unity_group(lifted/flow/match lifted_flow_match_page_viewer_test
  page_viewer_test.cpp
  pause_check_test.cpp)
gv2_test_unity_group(lifted/flow/memory lifted_flow_memory_common_data_test
  common_data_test.cpp
  save_image_test.cpp)
gv2_test_unity_group(lifted/flow/results lifted_flow_results_payout_test
  payout_test.cpp
  screens_test.cpp)
gv2_test_unity_group(lifted/hud/markers lifted_hud_markers_pictures_test
  pictures_test.cpp
  preview_test.cpp
  radar_blips_test.cpp
  sprite_scale_test.cpp
  versus_ap_test.cpp
  versus_heat_test.cpp)
gv2_test_unity_group(lifted/hud/markers lifted_hud_markers_radar_collect_test
  radar_collect_test.cpp
  replay_test.cpp
  versus_energy_test.cpp
  versus_lamps_test.cpp
  versus_plates_test.cpp
  versus_radar_test.cpp)
gv2_test_unity_group(lifted/hud/markers lifted_hud_markers_versus_enemy_ap_test
  versus_enemy_ap_test.cpp
  versus_weapon_test.cpp)
gv2_test_unity_group(lifted/hud/message_box lifted_hud_message_box_box_render_test
  box_render_test.cpp
  cursor_test.cpp
  deferred_load_test.cpp
  entry_values_test.cpp
  font_test.cpp
  glyph_string_test.cpp
  helpers_test.cpp
  message_box_test.cpp)
gv2_test_unity_group(lifted/hud/message_box lifted_hud_message_box_glyph_render_test
  glyph_render_test.cpp
  loading_screens_test.cpp
  message_text_test.cpp
  positional_test.cpp
  sprite_clut_test.cpp
  update_test.cpp)
gv2_test_unity_group(lifted/hud/widgets lifted_hud_widgets_ap_test
  ap_test.cpp
  arena_bar_test.cpp
  banners_test.cpp
  bottom_gauges_test.cpp
  dials_test.cpp
  element_sets_test.cpp
  extension_test.cpp)
gv2_test_unity_group(lifted/hud/widgets lifted_hud_widgets_drivers_test
  drivers_test.cpp
  energy_picture_test.cpp
  energy_test.cpp
  flat_test.cpp
  heat_num_test.cpp
  replay_driver_test.cpp
  rows_test.cpp
  speed_lamp_test.cpp)
gv2_test_unity_group(lifted/hud/widgets lifted_hud_widgets_pitch_test
  pitch_test.cpp
  radar_test.cpp
  shares_test.cpp
  sprites_test.cpp
  stacks_test.cpp
  stat_ratios_test.cpp
  target_ap_test.cpp
  timers_test.cpp)
gv2_test_unity_group(lifted/hud/widgets lifted_hud_widgets_timer_test
  timer_test.cpp
  warn_boxes_test.cpp
  weapon_test.cpp)
gv2_test_unity_group(lifted/kit lifted_kit_call_test
  call_test.cpp
  memory_test.cpp
  records_test.cpp
  sample/routines.cpp
  vu0_test.cpp)
gv2_test_unity_group(lifted/library lifted_library_heap_heap_test
  heap/heap_test.cpp
  numbers/text_test.cpp
  streams/streams_test.cpp)
gv2_test_unity_group(lifted/library/math lifted_library_math_math_test
  math_test.cpp
  soft_float_test.cpp)
gv2_test_unity_group(lifted/machine/actions lifted_machine_actions_actions_test
  actions_test.cpp
  control_test.cpp
  helpers_test.cpp)
gv2_test_unity_group(lifted/machine/actions lifted_machine_actions_hits_test
  hits_test.cpp
  setup_test.cpp)
gv2_test_unity_group(lifted/machine/input lifted_machine_input_area_test
  area_test.cpp
  control_test.cpp
  ground_effects_test.cpp)
gv2_test_unity_group(lifted/machine/input lifted_machine_input_joints_test
  joints_test.cpp
  models_test.cpp
  resources_test.cpp
  responses_test.cpp
  sounds_test.cpp)
gv2_test_unity_group(lifted/machine/movement lifted_machine_movement_attack_states_test
  attack_states_test.cpp
  entries_test.cpp
  motion_on_ground_test.cpp
  moving_test.cpp
  resources_test.cpp
  state_machine_test.cpp)
gv2_test_unity_group(lifted/machine/movement lifted_machine_movement_markers_test
  markers_test.cpp
  matrices_test.cpp)
gv2_test_unity_group(lifted/machine/movement lifted_machine_movement_motion_step_test
  motion_step_test.cpp
  standing_test.cpp
  state_entries_test.cpp)
gv2_test_unity_group(lifted/machine/stats lifted_machine_stats_build_test
  build_test.cpp
  ground_test.cpp
  orientation_test.cpp
  response_test.cpp
  states_test.cpp
  values_test.cpp)
gv2_test_unity_group(lifted/machine/stats lifted_machine_stats_helpers_test
  helpers_test.cpp
  weapons_test.cpp)
gv2_test_unity_group(lifted/machine/weapons lifted_machine_weapons_aiming_test
  aiming_test.cpp
  classes_test.cpp
  direct_fire_test.cpp)
gv2_test_unity_group(lifted/machine/weapons lifted_machine_weapons_mounted_test
  mounted_test.cpp
  poses_test.cpp
  slots_test.cpp)
gv2_test_unity_group(lifted/menu lifted_menu_chains_test
  chains_test.cpp
  metrics_test.cpp
  text_tables_test.cpp)
gv2_test_unity_group(lifted/menu lifted_menu_class_records_test
  class_records_test.cpp
  data_loader_disc_test.cpp
  data_loader_test.cpp
  input_test.cpp
  passes_test.cpp
  small_routines_test.cpp
  start_up_test.cpp)
gv2_test_unity_group(lifted/menu lifted_menu_text_records_test
  text_records_test.cpp
  versus_test.cpp)
gv2_test_unity_group(lifted/menu/card_pages lifted_menu_card_pages_card_grid_page_test
  card_grid_page_test.cpp
  card_list_pixels_test.cpp
  main_menu_dialog_test.cpp
  main_menu_drawing_test.cpp
  main_menu_page_test.cpp
  options_screen_test.cpp)
gv2_test_unity_group(lifted/menu/colour_list lifted_menu_colour_list_gs_test
  gs_test.cpp
  screen_test.cpp
  views_test.cpp)
gv2_test_unity_group(lifted/menu/colour_list lifted_menu_colour_list_ramps_test
  ramps_test.cpp
  widgets_test.cpp)
gv2_test_unity_group(lifted/menu/colour_screens lifted_menu_colour_screens_colour_preset_test
  colour_preset_test.cpp
  d2_frame_test.cpp)
gv2_test_unity_group(lifted/menu/colour_screens lifted_menu_colour_screens_flow_test
  flow_test.cpp
  garage_work_test.cpp
  prompt_pixels_test.cpp)
gv2_test_unity_group(lifted/menu/colour_screens lifted_menu_colour_screens_screen_d2_entry_test
  screen_d2_entry_test.cpp
  screen_d2_task_test.cpp)
gv2_test_unity_group(lifted/menu/element_menus lifted_menu_element_menus_allocation_test
  allocation_test.cpp
  box_test.cpp
  creators_test.cpp
  descriptors_test.cpp
  editor_panel_test.cpp
  editor_walk_test.cpp
  gs_state_test.cpp
  large_text_test.cpp)
gv2_test_unity_group(lifted/menu/element_menus lifted_menu_element_menus_drawers_test
  drawers_test.cpp
  masks_test.cpp
  popup_test.cpp)
gv2_test_unity_group(lifted/menu/element_menus lifted_menu_element_menus_editor_test
  editor_test.cpp
  image_screen_test.cpp
  path3_test.cpp
  text_helpers_test.cpp)
gv2_test_unity_group(lifted/menu/element_menus lifted_menu_element_menus_image_panel_test
  image_panel_test.cpp
  walk_test.cpp)
gv2_test_unity_group(lifted/menu/element_menus lifted_menu_element_menus_palette_grid_test
  palette_grid_test.cpp
  panels_test.cpp)
gv2_test_unity_group(lifted/menu/garage lifted_menu_garage_colour_ramps_test
  colour_ramps_test.cpp
  comparisons_test.cpp
  cursor_test.cpp
  garage_text_test.cpp
  lookups_test.cpp
  notices_test.cpp
  panel2_test.cpp
  panel7_test.cpp)
gv2_test_unity_group(lifted/menu/garage lifted_menu_garage_loading_test
  loading_test.cpp
  pad_test.cpp
  panel_creation_test.cpp
  panel_draws_test.cpp
  part_apply_test.cpp)
gv2_test_unity_group(lifted/menu/garage lifted_menu_garage_opening_test
  opening_test.cpp
  panel_updates_test.cpp
  parts_panel_test.cpp
  preview_files_test.cpp
  preview_test.cpp
  search_test.cpp)
gv2_test_unity_group(lifted/menu/garage lifted_menu_garage_part_text_test
  part_text_test.cpp
  preview_update_test.cpp
  stat_sets_test.cpp
  stat_totals_test.cpp)
gv2_test_unity_group(lifted/menu/garage lifted_menu_garage_parts_panel_update_test
  parts_panel_update_test.cpp
  parts_preview_test.cpp
  preview_pixels_test.cpp)
gv2_test_unity_group(lifted/menu/garage lifted_menu_garage_preview_draw_test
  preview_draw_test.cpp
  preview_pose_test.cpp)
gv2_test_unity_group(lifted/menu/garage lifted_menu_garage_screen_test
  screen_test.cpp
  stat_marks_test.cpp)
gv2_test_unity_group(lifted/menu/graphics lifted_menu_graphics_gs_memory_test
  gs_memory_test.cpp
  gs_packets_test.cpp
  image_loaders_test.cpp
  transfers_test.cpp
  vignette_test.cpp)
gv2_test_unity_group(lifted/menu/graphics lifted_menu_graphics_preview_matrix_test
  preview_matrix_test.cpp
  uploads_test.cpp)
gv2_test_unity_group(lifted/menu/image_editor lifted_menu_image_editor_commands_test
  commands_test.cpp
  copy_test.cpp
  ellipse_test.cpp
  fill_test.cpp
  flip_test.cpp
  palette_test.cpp)
gv2_test_unity_group(lifted/menu/image_editor lifted_menu_image_editor_gallery_disc_test
  gallery_disc_test.cpp
  gallery_test.cpp
  line_test.cpp
  shift_test.cpp)
gv2_test_unity_group(lifted/menu/image_editor lifted_menu_image_editor_input_test
  input_test.cpp
  pen_test.cpp
  pick_test.cpp)
gv2_test_unity_group(lifted/menu/item_details lifted_menu_item_details_entry_test
  entry_test.cpp
  frame_test.cpp
  group_cursor_test.cpp
  loading_test.cpp)
gv2_test_unity_group(lifted/menu/item_groups lifted_menu_item_groups_choice_page_test
  choice_page_test.cpp
  frame_test.cpp
  item_frame_test.cpp
  list_frame_test.cpp)
gv2_test_unity_group(lifted/menu/item_groups lifted_menu_item_groups_item_entry_test
  item_entry_test.cpp
  item_logic_test.cpp
  loading_test.cpp)
gv2_test_unity_group(lifted/menu/item_screen lifted_menu_item_screen_entry_test
  entry_test.cpp
  layout_test.cpp
  load_close_test.cpp
  model_draw_test.cpp
  model_view_test.cpp
  stat_panel_test.cpp)
gv2_test_unity_group(lifted/menu/item_screen lifted_menu_item_screen_frame_test
  frame_test.cpp
  text_view_test.cpp)
gv2_test_unity_group(lifted/menu/link_pictures lifted_menu_link_pictures_confirm_page_test
  confirm_page_test.cpp
  screen_frame_test.cpp)
gv2_test_unity_group(lifted/menu/link_pictures lifted_menu_link_pictures_screen_k2_test
  screen_k2_test.cpp
  screen_k_test.cpp)
gv2_test_unity_group(lifted/menu/link_settings lifted_menu_link_settings_frame_test
  frame_test.cpp
  layouts_test.cpp
  screen_g2_load_test.cpp
  screen_g2_logic_test.cpp)
gv2_test_unity_group(lifted/menu/link_settings lifted_menu_link_settings_screen_g1_test
  screen_g1_test.cpp
  screen_g2_entry_test.cpp)
gv2_test_unity_group(lifted/menu/list_overlays lifted_menu_list_overlays_composites_test
  composites_test.cpp
  image_helpers_test.cpp
  modal_submenu_test.cpp
  purchase_dialog_test.cpp
  readouts_test.cpp)
gv2_test_unity_group(lifted/menu/list_overlays lifted_menu_list_overlays_shop_test
  shop_test.cpp
  stat_marks_test.cpp)
gv2_test_unity_group(lifted/menu/machine_models lifted_menu_machine_models_corner_sprite_test
  corner_sprite_test.cpp
  fade_tasks_test.cpp
  frame_test.cpp
  shared_loader_test.cpp
  work_areas_test.cpp)
gv2_test_unity_group(lifted/menu/machine_models lifted_menu_machine_models_model_views_test
  model_views_test.cpp
  shared_loader_disc_test.cpp
  slide_panels_test.cpp)
gv2_test_unity_group(lifted/menu/machine_view lifted_menu_machine_view_approach_test
  approach_test.cpp
  assembly_test.cpp
  dispatch_test.cpp
  entry_list_test.cpp
  images_test.cpp
  item_screen_test.cpp
  item_text_test.cpp
  memory_test.cpp)
gv2_test_unity_group(lifted/menu/machine_view lifted_menu_machine_view_item_update_test
  item_update_test.cpp
  load_step_test.cpp
  packet_2d_test.cpp
  points_test.cpp
  projection_pixels_test.cpp
  text_test.cpp)
gv2_test_unity_group(lifted/menu/machine_view lifted_menu_machine_view_part_matrix_test
  part_matrix_test.cpp
  projection_test.cpp
  windows_test.cpp)
gv2_test_unity_group(lifted/menu/map_screen lifted_menu_map_screen_entry_test
  entry_test.cpp
  highlight_boxes_test.cpp
  highlight_pixels_test.cpp
  intro_and_glows_test.cpp
  message_test.cpp
  model_objects_test.cpp
  sweeps_test.cpp)
gv2_test_unity_group(lifted/menu/map_screen lifted_menu_map_screen_panel_test
  panel_test.cpp
  scenery_test.cpp
  screen_run_test.cpp
  small_routines_test.cpp
  trail_test.cpp)
gv2_test_unity_group(lifted/menu/map_views lifted_menu_map_views_files_test
  files_test.cpp
  model_frame_test.cpp
  moves_test.cpp
  queries_test.cpp)
gv2_test_unity_group(lifted/menu/map_views lifted_menu_map_views_model_view_a_test
  model_view_a_test.cpp
  model_view_b_test.cpp
  model_view_c_test.cpp
  model_widgets_test.cpp)
gv2_test_unity_group(lifted/menu/modes lifted_menu_modes_commit_test
  commit_test.cpp
  frame_test.cpp
  mode_loop_runtime_test.cpp)
gv2_test_unity_group(lifted/menu/modes lifted_menu_modes_mode_loop_test
  mode_loop_test.cpp
  packs_test.cpp)
gv2_test_unity_group(lifted/menu/option_pages lifted_menu_option_pages_assignment_frame_test
  assignment_frame_test.cpp
  assignment_page_test.cpp
  card_icon_picture_test.cpp
  card_screens_test.cpp
  part_numbering_test.cpp)
gv2_test_unity_group(lifted/menu/option_pages lifted_menu_option_pages_card_grid_frame_test
  card_grid_frame_test.cpp
  drawing_test.cpp
  options_update_test.cpp
  save_images_test.cpp)
gv2_test_unity_group(lifted/menu/option_pages_saves lifted_menu_option_pages_saves_card_round_trip_test
  card_round_trip_test.cpp
  sister_save_test.cpp)
gv2_test_unity_group(lifted/menu/page_menus lifted_menu_page_menus_input_test
  input_test.cpp
  page_a_test.cpp
  pages_test.cpp
  t1_frame_test.cpp
  tree_menu_frame_test.cpp
  tree_menu_test.cpp)
gv2_test_unity_group(lifted/menu/page_menus lifted_menu_page_menus_page_b_test
  page_b_test.cpp
  screen_t2_test.cpp)
gv2_test_unity_group(lifted/menu/profile_editor lifted_menu_profile_editor_keypad_test
  keypad_test.cpp
  page_loop_test.cpp
  screen_frame_test.cpp
  set_up_test.cpp
  tasks_test.cpp
  view_screen_test.cpp)
gv2_test_unity_group(lifted/menu/profile_editor lifted_menu_profile_editor_page1_test
  page1_test.cpp
  screen_runtime_test.cpp)
gv2_test_unity_group(lifted/menu/prompt_screens lifted_menu_prompt_screens_char_picker_test
  char_picker_test.cpp
  finish_confirm_test.cpp
  model_pose_test.cpp
  option_screen_test.cpp
  submenu_test.cpp
  widgets_test.cpp)
gv2_test_unity_group(lifted/menu/prompt_screens lifted_menu_prompt_screens_choice_screen_test
  choice_screen_test.cpp
  text_entry_test.cpp)
gv2_test_unity_group(lifted/menu/stat_sheet lifted_menu_stat_sheet_entry_test
  entry_test.cpp
  frame_test.cpp
  stat_sheet_open_test.cpp)
gv2_test_unity_group(lifted/menu/submenus lifted_menu_submenus_gauge_window_test
  gauge_window_test.cpp
  icons_test.cpp
  list_window_test.cpp
  message_text_test.cpp
  number_window_drawing_test.cpp)
gv2_test_unity_group(lifted/menu/submenus lifted_menu_submenus_message_test
  message_test.cpp
  number_window_test.cpp
  text_box_test.cpp)
gv2_test_unity_group(lifted/menu/submenus lifted_menu_submenus_ruled_panel_test
  ruled_panel_test.cpp
  text_box_drawing_test.cpp
  window_test.cpp
  zoom_panel_test.cpp)
gv2_test_unity_group(lifted/menu/tables lifted_menu_tables_empty_row_warning_test
  empty_row_warning_test.cpp
  kind_copies_test.cpp
  part_checks_test.cpp
  part_sums_test.cpp
  record_class_test.cpp
  stat_lines_test.cpp
  stat_lists_equipment_test.cpp)
gv2_test_unity_group(lifted/menu/tables lifted_menu_tables_stat_lists_parts_test
  stat_lists_parts_test.cpp
  stat_lists_weapons_test.cpp
  stat_values_test.cpp
  step_files_test.cpp)
gv2_test_unity_group(lifted/menu/tables lifted_menu_tables_text_record_builder_test
  text_record_builder_test.cpp
  text_record_tables_test.cpp)
gv2_test_unity_group(lifted/menu/text lifted_menu_text_decoders_test
  decoders_test.cpp
  glyph_sprite_test.cpp
  selector_test.cpp
  sjis_panels_test.cpp
  strings_test.cpp
  value_text_test.cpp)
gv2_test_unity_group(lifted/menu/text lifted_menu_text_labels_test
  labels_test.cpp
  sprites_test.cpp
  text_boxes_test.cpp)
gv2_test_unity_group(lifted/menu/two_player_battle lifted_menu_two_player_battle_entry_test
  entry_test.cpp
  screen_h1_test.cpp
  tables_test.cpp)
gv2_test_unity_group(lifted/menu/two_player_battle lifted_menu_two_player_battle_frame_test
  frame_test.cpp
  screen_test.cpp)
gv2_test_unity_group(lifted/menu/two_player_builds lifted_menu_two_player_builds_build_menu_logic_test
  build_menu_logic_test.cpp
  build_menu_test.cpp
  catalogue_test.cpp
  dialog_test.cpp
  driver_test.cpp
  layouts_test.cpp)
gv2_test_unity_group(lifted/menu/two_player_builds lifted_menu_two_player_builds_entry_test
  entry_test.cpp
  loading_test.cpp
  preview_test.cpp
  task_test.cpp)
gv2_test_unity_group(lifted/menu/widgets lifted_menu_widgets_gradient_bars_test
  gradient_bars_test.cpp
  large_lists_test.cpp
  menu_lists_test.cpp
  menu_string_test.cpp
  model_drawing_test.cpp
  model_view_test.cpp
  projection_test.cpp
  ticks_test.cpp)
gv2_test_unity_group(lifted/menu/widgets lifted_menu_widgets_readers_test
  readers_test.cpp
  sprite_packet_test.cpp
  vu1_uploads_test.cpp
  window_drawing_test.cpp
  window_life_test.cpp
  window_operations_test.cpp
  window_styles_test.cpp
  window_update_test.cpp)
gv2_test_unity_group(lifted/mission/behaviour lifted_mission_behaviour_actions_test
  actions_test.cpp
  aim_lists_test.cpp
  area_test.cpp
  choice_test.cpp
  collide_test.cpp
  motion_test.cpp)
gv2_test_unity_group(lifted/mission/behaviour lifted_mission_behaviour_numeric_test
  numeric_test.cpp
  parts_test.cpp
  patterns_test.cpp
  routes_test.cpp
  steering_test.cpp
  surfaces_test.cpp)
gv2_test_unity_group(lifted/mission/behaviour lifted_mission_behaviour_situation_test
  situation_test.cpp
  states_test.cpp)
gv2_test_unity_group(lifted/mission/entities lifted_mission_entities_aim_test
  aim_test.cpp
  attacks_test.cpp
  collision_test.cpp
  effects_test.cpp
  feedback_test.cpp
  fire_test.cpp
  flight_test.cpp
  flight_think_test.cpp)
gv2_test_unity_group(lifted/mission/entities lifted_mission_entities_geometry_test
  geometry_test.cpp
  gun_pod_test.cpp
  gunners_test.cpp
  helpers_test.cpp
  hits_test.cpp)
gv2_test_unity_group(lifted/mission/entities lifted_mission_entities_hover_test
  hover_test.cpp
  hunter_decision_test.cpp
  hunter_test.cpp
  lifecycle_test.cpp
  mission_test.cpp
  random_test.cpp
  setup_test.cpp
  target_movement_test.cpp)
gv2_test_unity_group(lifted/mission/entities lifted_mission_entities_table_test
  table_test.cpp
  tick_test.cpp
  turret_test.cpp
  weapons_test.cpp)
gv2_test_unity_group(lifted/mission/kinds lifted_mission_kinds_assist_test
  assist_test.cpp
  bearing_actions_test.cpp
  by_type_test.cpp
  decisions_test.cpp
  destruction_test.cpp
  drive_test.cpp
  engage_test.cpp
  entry_test.cpp)
gv2_test_unity_group(lifted/mission/kinds lifted_mission_kinds_fading_test
  fading_test.cpp
  flight_test.cpp
  flyer_test.cpp
  helpers_test.cpp
  probe_actions_test.cpp)
gv2_test_unity_group(lifted/mission/kinds lifted_mission_kinds_states_test
  states_test.cpp
  steering_test.cpp
  strafe_test.cpp
  targets_test.cpp
  turret_test.cpp
  two_list_test.cpp)
gv2_test_unity_group(lifted/mission/objects lifted_mission_objects_directions_test
  directions_test.cpp
  emitters_test.cpp
  ground_test.cpp
  line_of_sight_test.cpp
  matrices_test.cpp
  model_matrices_test.cpp
  movers_test.cpp)
gv2_test_unity_group(lifted/mission/objects lifted_mission_objects_object_life_test
  object_life_test.cpp
  overlaps_test.cpp
  queries_test.cpp
  sounds_effects_test.cpp
  value_steps_test.cpp)
gv2_test_unity_group(lifted/mission/objects lifted_mission_objects_references_test
  references_test.cpp
  vertical_motion_test.cpp)
gv2_test_unity_group(lifted/mission/runtime lifted_mission_runtime_bobbing_test
  bobbing_test.cpp
  distortion_test.cpp
  panel_pixels_test.cpp
  pool_resets_test.cpp
  proximity_test.cpp
  setup_test.cpp)
gv2_test_unity_group(lifted/mission/runtime lifted_mission_runtime_depth_bands_test
  depth_bands_test.cpp
  frame_test.cpp
  lock_on_test.cpp
  mission_objects_test.cpp
  overlay_test.cpp
  scroll_panels_test.cpp)
gv2_test_unity_group(lifted/mission/runtime lifted_mission_runtime_objects_test
  objects_test.cpp
  scroll_pixels_test.cpp)
gv2_test_unity_group(lifted/mission/runtime lifted_mission_runtime_scatter_test
  scatter_test.cpp
  scrolls_test.cpp
  segmented_test.cpp)
gv2_test_unity_group(lifted/network/comm lifted_network_comm_device_rpc_test
  device_rpc_test.cpp
  exchange_test.cpp
  peer_test.cpp
  queues_test.cpp
  session_test.cpp)
gv2_test_unity_group(lifted/network/link lifted_network_link_clock_test
  clock_test.cpp
  exchange_test.cpp
  frames_test.cpp
  library_test.cpp
  rpc_test.cpp
  worker_test.cpp)
gv2_test_unity_group(lifted/pilot/behaviour lifted_pilot_behaviour_area_scores_test
  area_scores_test.cpp
  choice_test.cpp
  conditions_test.cpp
  energy_scores_test.cpp
  entries_test.cpp
  factors_test.cpp
  situation_scores_test.cpp
  weapons_test.cpp)
gv2_test_unity_group(lifted/pilot/movement lifted_pilot_movement_aim_prediction_test
  aim_prediction_test.cpp
  circle_test.cpp
  manoeuvres_test.cpp
  movement_test.cpp
  steering_test.cpp
  strike_test.cpp)
gv2_test_unity_group(lifted/pilot/steps lifted_pilot_steps_hits_test
  hits_test.cpp
  list_table_test.cpp
  loading_test.cpp
  locked_machine_test.cpp
  runners_test.cpp
  sequencers_test.cpp
  setup_test.cpp
  sub_tasks_test.cpp)
gv2_test_unity_group(lifted/pilot/weapons lifted_pilot_weapons_aimed_and_burst_test
  aimed_and_burst_test.cpp
  chance_and_cone_fire_test.cpp
  tactics_test.cpp)
gv2_test_unity_group(lifted/render lifted_render_animation_animation_test
  animation/animation_test.cpp
  chains/chains_test.cpp
  decals/machine_decal_test.cpp
  environments/environments_test.cpp)
gv2_test_unity_group(lifted/render lifted_render_chains_model_chain_test
  chains/model_chain_test.cpp
  decals/model_decal_test.cpp
  entries/scene_entries_test.cpp
  fills/fills_test.cpp
  frames/frames_test.cpp
  scene/frame_refresh_test.cpp
  scene/mission_resources_test.cpp)
gv2_test_unity_group(lifted/render lifted_render_chains_scene_chains_test
  chains/scene_chains_test.cpp
  objects/geometry_test.cpp
  objects/view_depth_test.cpp
  primitives/sprites_test.cpp
  registers/registers_test.cpp
  scene/scene_set_up_test.cpp
  scene/screen_fade_test.cpp)
gv2_test_unity_group(lifted/render lifted_render_entries_scene_draw_test
  entries/scene_draw_test.cpp
  models/batches_test.cpp
  models/mesh_blocks_test.cpp
  models/packet_editors_test.cpp
  objects/object_matrices_test.cpp
  part_refs/part_refs_test.cpp)
gv2_test_unity_group(lifted/render lifted_render_models_model_setup_test
  models/model_setup_test.cpp
  models/node_queries_test.cpp
  objects/scale_rotation_test.cpp
  scene/scene_frame_test.cpp
  scene/scene_setup_test.cpp)
gv2_test_unity_group(lifted/render lifted_render_objects_products_test
  objects/products_test.cpp
  scene/scene_shadows_test.cpp
  scene/scene_uploads_test.cpp
  skinned/skinned_test.cpp
  textures/textures_test.cpp)
gv2_test_unity_group(lifted/script/entities lifted_script_entities_animation_test
  animation_test.cpp
  links_test.cpp
  placement_test.cpp
  records_test.cpp)
gv2_test_unity_group(lifted/script/interpreter lifted_script_interpreter_commands_test
  commands_test.cpp
  entity_pass_test.cpp)
gv2_test_unity_group(lifted/script/machine lifted_script_machine_control_test
  control_test.cpp
  placing_test.cpp)
gv2_test_unity_group(lifted/script/math lifted_script_math_functions_test
  functions_test.cpp
  geometry_test.cpp)
gv2_test_unity_group(lifted/script/math lifted_script_math_interpolation_test
  interpolation_test.cpp
  vectors_test.cpp)
gv2_test_unity_group(lifted/script/mission lifted_script_mission_awards_test
  awards_test.cpp
  environment_test.cpp
  settings_test.cpp)
gv2_test_unity_group(lifted/script/objects lifted_script_objects_animation_test
  animation_test.cpp
  tween_test.cpp)
gv2_test_unity_group(lifted/script/sounds lifted_script_sounds_ambient_test
  ambient_test.cpp
  commands_test.cpp)
gv2_test_unity_group(lifted/sdk lifted_sdk_gs_graphics_test
  gs/graphics_test.cpp
  mpeg/demultiplexer_test.cpp)
gv2_test_unity_group(lifted/sdk lifted_sdk_kernel_kernel_test
  kernel/kernel_test.cpp
  sif/clients_test.cpp
  vu0/vu0_test.cpp)
gv2_test_unity_group(lifted/system/debug lifted_system_debug_hud_editor_test
  hud_editor_test.cpp
  lighting_test.cpp
  menus_test.cpp
  pages_test.cpp)
gv2_test_unity_group(lifted/system/files lifted_system_files_archive_test
  archive_test.cpp
  loader_test.cpp)
gv2_test_unity_group(lifted/system/machine_assets lifted_system_machine_assets_composite_test
  composite_test.cpp
  loaders_test.cpp)
gv2_test_unity_group(lifted/system/movie lifted_system_movie_audio_test
  audio_test.cpp
  play_test.cpp)
gv2_test_unity_group(lifted/system/movie lifted_system_movie_player_test
  player_test.cpp
  prompt_test.cpp
  streams_test.cpp
  video_input_test.cpp)
gv2_test_unity_group(lifted/system/pads lifted_system_pads_pad_press_test
  pad_press_test.cpp
  pads_test.cpp
  screen_text_test.cpp)
gv2_test_unity_group(lifted/system/saves lifted_system_saves_card_files_test
  card_files_test.cpp
  card_layer_test.cpp
  failures_test.cpp
  save_steps_test.cpp
  save_task_test.cpp)
gv2_test_unity_group(lifted/system/saves lifted_system_saves_card_slots_test
  card_slots_test.cpp
  slots_test.cpp)
gv2_test_unity_group(lifted/system/sound lifted_system_sound_banks_test
  banks_test.cpp
  bgm_stream_test.cpp
  driver_client_test.cpp
  driver_control_test.cpp
  effect_core_test.cpp)
gv2_test_unity_group(lifted/system/sound lifted_system_sound_heard_test
  heard_test.cpp
  music_test.cpp
  phases_test.cpp
  slots_test.cpp
  ticks_test.cpp
  update_test.cpp)
gv2_test_unity_group(platform platform_executable_memory_test
  executable_memory_test.cpp
  fiber_test.cpp
  file_test.cpp
  process_test.cpp
  thread_value_test.cpp
  wait_test.cpp)
gv2_test_unity_group(port port_crash_test
  crash_test.cpp
  gs_replay_test.cpp
  host_options_test.cpp
  host_run_test.cpp)
gv2_test_unity_group(port/frame port_frame_frame_end_test
  frame_end_test.cpp
  graphics_paths_test.cpp)
gv2_test_unity_group(runtime/core runtime_core_boot_test
  boot_test.cpp
  bus_test.cpp
  cop1_test.cpp)
gv2_test_unity_group(runtime/gpu_frontend runtime_gpu_frontend_captures_test
  captures_test.cpp
  dds_against_ffmpeg_test.cpp
  device_loss_test.cpp
  draw_translation_test.cpp
  frame_end_test.cpp
  hd_textures_test.cpp
  mesh_evaluation_test.cpp
  mesh_store_test.cpp)
gv2_test_unity_group(runtime/gpu_frontend runtime_gpu_frontend_draw_runs_test
  draw_runs_test.cpp
  native_draws_test.cpp
  shuffle_test.cpp)
gv2_test_unity_group(runtime/gpu_frontend runtime_gpu_frontend_post_effects_test
  post_effects_test.cpp
  shadow_comparison_test.cpp)
gv2_test_unity_group(runtime/gpu_frontend/scenes runtime_gpu_frontend_scenes_memory_patches_test
  memory_patches_test.cpp
  reinterpret_test.cpp
  scenes_test.cpp
  texture_pack_test.cpp)
gv2_test_unity_group(runtime/gs runtime_gs_between_test
  between_test.cpp
  display_test.cpp
  equivalence_test.cpp
  frame_timing_test.cpp
  gif_test.cpp
  registers_test.cpp)
gv2_test_unity_group(runtime/gs runtime_gs_memory_test
  memory_test.cpp
  raster_test.cpp
  replay_test.cpp)
gv2_test_unity_group(runtime/gs runtime_gs_ring_test
  ring_test.cpp
  scenes_test.cpp
  transfer_test.cpp)
gv2_test_unity_group(runtime/iop runtime_iop_c_library_test
  c_library_test.cpp
  disc_exports_test.cpp
  fixture.cpp
  interpreter_test.cpp
  kernel_objects_test.cpp
  loader_test.cpp
  memory_test.cpp
  modules_test.cpp)
gv2_test_unity_group(runtime/iop runtime_iop_scheduler_test
  scheduler_test.cpp
  sif_test.cpp
  sound_test.cpp
  status_report_test.cpp)
gv2_test_unity_group(runtime/kernel runtime_kernel_devices_test
  devices_test.cpp
  dma_chain_test.cpp)
gv2_test_unity_group(runtime/kernel runtime_kernel_program_test
  program_test.cpp
  timers_test.cpp)
gv2_test_unity_group(runtime/services runtime_services_card_card_path_test
  card/card_path_test.cpp
  card/card_server_test.cpp)
gv2_test_unity_group(runtime/services runtime_services_card_killed_while_saving_test
  card/killed_while_saving_test.cpp
  disc_servers_test.cpp)
gv2_test_unity_group(runtime/services runtime_services_net_inet_test
  net/inet_test.cpp
  pad/bindings_test.cpp
  pad/pad_composer_test.cpp)
gv2_test_unity_group(runtime/services/disc runtime_services_disc_disc_image_test
  disc_image_test.cpp
  iso9660_test.cpp
  real_images_test.cpp)
gv2_test_unity_group(runtime/vu runtime_vu_assembler_assembler_test
  assembler/assembler_test.cpp
  flag_ring_test.cpp
  instructions_test.cpp
  native_programs_test.cpp
  native_test.cpp
  vif/stream_test.cpp)
gv2_test_unity_group(runtime/vu runtime_vu_jit_block_cache_test
  jit/block_cache_test.cpp
  native_lit_program_test.cpp
  vif/unpack_test.cpp)
gv2_test_unity_group(runtime/vu runtime_vu_native_vertex_programs_test
  native_vertex_programs_test.cpp
  run_loop_test.cpp)
gv2_test_unity_group(runtime/vu runtime_vu_textured_program_test
  textured_program_test.cpp
  tools/tools_test.cpp)
gv2_test_unity_group(ui ui_atlas_test
  atlas_test.cpp
  game_prompts_test.cpp
  glyph_canvas_test.cpp)
gv2_test_unity_group(ui ui_glyph_cache_test
  glyph_cache_test.cpp
  stroke_text_test.cpp)
gv2_test_unity_group(ui/settings ui_settings_catalogue_test
  catalogue_test.cpp
  draw_test.cpp
  hooks_test.cpp
  layout_test.cpp
  panel_test.cpp
  values_test.cpp)
gv2_test_unity_group(updater updater_https_test
  https_test.cpp
  install_files_test.cpp
  releases_test.cpp
  stall_test.cpp
  unpack_test.cpp)
gv2_test_unity_group(updater updater_interrupted_install_test
  interrupted_install_test.cpp
  release_service.cpp)
gv2_test_unity_group(updater updater_json_test
  json_test.cpp
  version_test.cpp)
gv2_test_unity_group(video/ipu video_ipu_commands_test
  commands_test.cpp
  registers_test.cpp)
gv2_test_unity_group(video/mpeg video_mpeg_mpeg_library_test
  mpeg_library_test.cpp
  picture_path_test.cpp)
gv2_test_unity_group(video/mpeg2 video_mpeg2_decoder_test
  decoder_test.cpp
  exact_pictures_test.cpp
  fast_paths_test.cpp
  ffmpeg_streams_test.cpp)
gv2_test_unity_group(video/mpeg2 video_mpeg2_hand_built_test
  hand_built_test.cpp
  idct_test.cpp)
