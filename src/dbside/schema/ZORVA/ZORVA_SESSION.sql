-- Parameters the host hands to the module for the session ("*BDE*" rows), ordered by n_value.
-- Private to the session that wrote them.
CREATE GLOBAL TEMPORARY TABLE zorva.zorva_session (
    name     VARCHAR2(100),
    c_value  VARCHAR2(4000),
    n_value  NUMBER
) ON COMMIT PRESERVE ROWS;
