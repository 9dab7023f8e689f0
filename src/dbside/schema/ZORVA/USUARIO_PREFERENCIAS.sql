-- Preferences of a user, by the user's entity: whether documents are printed through the
-- electronic-document manager and on which of its printers.
CREATE TABLE ZORVA.USUARIO_PREFERENCIAS (
    ID_USUARIO_PREFERENCIAS  NUMBER(10) NOT NULL PRIMARY KEY,
    ID_ENTIDADE              NUMBER(10),
    UTILIZA_IMPRESSAO_EDOC   NUMBER(1),
    IMPRESSORA               VARCHAR2(200)
);
