-- Key lists handed from one screen to another: the caller owns a key, deletes its rows and
-- inserts one row per id; the receiving screen selects the ids of that key. Private to the
-- session, so two users never see each other's lists.
CREATE GLOBAL TEMPORARY TABLE ZORVA.CLAUSULA_IN (
    CHAVE     NUMBER(10) NOT NULL,
    NUMERO    NUMBER,
    DATA      DATE,
    CARACTER  VARCHAR2(4000)
) ON COMMIT PRESERVE ROWS;
